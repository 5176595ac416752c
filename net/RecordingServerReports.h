#pragma once

#include <string>
#include <vector>

#include "net/ServerReports.h"

// Headless reports: remembers, oldest first, each request's tag and parameters.
class RecordingServerReports : public ServerReports {
public:
    struct Request {
        std::string tag;
        std::string params;
        bool operator==(const Request&) const = default;
    };

    void saveUserTop(const std::string& params) override;

    std::vector<Request> requests;
};
