#pragma once

#include <stdexcept>
#include <string>

namespace server {

// A request the server refuses; the status and the short reason go back to the client.
class RequestError : public std::runtime_error {
public:
    RequestError(int status, const std::string& reason)
        : std::runtime_error(reason), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

}  // namespace server
