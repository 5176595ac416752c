#pragma once

#include <string>

// Order of version texts such as "1.0.9" and "1.0.10": part by part, each part compared by its
// number, so 1.0.10 comes after 1.0.9. When every part that both have is equal, the one with
// fewer parts comes first ("1.0" before "1.0.0").
class DottedVersion {
public:
    // Negative when `a` comes before `b`, zero when they are equal, positive after.
    static int compare(const std::string& a, const std::string& b);
    static bool isOlder(const std::string& version, const std::string& than) {
        return compare(version, than) < 0;
    }
};
