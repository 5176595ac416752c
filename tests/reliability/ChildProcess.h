#pragma once

#include <functional>
#include <string>

namespace reliability_test {

// Runs a check in a forked child, for what must not touch the test process itself (a lowered
// file-size limit, another user id). The body returns what went wrong, empty when all held; a
// child that dies says how.
class ChildProcess {
public:
    static std::string run(const std::function<std::string()>& body);
    // In the child: gives up root, under which a read-only folder would still be writable.
    // Returns whether the process now runs without root.
    static bool dropRoot();
};

}  // namespace reliability_test
