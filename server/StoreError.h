#pragma once

#include <stdexcept>
#include <string>

namespace server {

// A failure of the store (connection, statement, constraint). Its text goes to the server's log,
// never into an answer.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace server
