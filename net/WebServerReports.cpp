/*
 * Hands leaderboard reports to the shared web client under its own tag.
 */
#include "net/WebServerReports.h"

#include "net/HttpClientData.h"

void WebServerReports::saveUserTop(const std::string& params) {
    HttpClientData::getInstance()->requestData(HttpClientData::kTagSaveMobileUserTop, params);
}
