#pragma once

#include <string>

#include "net/ServerReports.h"

// The reports sent to the web API through the game's web client.
class WebServerReports : public ServerReports {
public:
    void saveUserTop(const std::string& params) override;
};
