#pragma once

#include <memory>
#include <string>

// Reports to the web API whose answers nobody waits for. Until the web client is installed, the
// recording implementation only notes them.
class ServerReports {
public:
    static constexpr const char* kUserTopTag = "savemobileusertop";

    virtual ~ServerReports() = default;

    static ServerReports& getInstance();
    static void setInstance(std::unique_ptr<ServerReports> reports);

    // The leaderboard's record of a newly reached level; `params` is the text appended to the
    // request's address ("&gamemodecat=...").
    virtual void saveUserTop(const std::string& params) = 0;
};
