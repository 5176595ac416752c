/*
 * Keeps each leaderboard report in memory in call order, sending nothing.
 */
#include "net/RecordingServerReports.h"

void RecordingServerReports::saveUserTop(const std::string& params) {
    requests.push_back({kUserTopTag, params});
}
