#pragma once

#include <string>

#include "net/UserTopInfo.h"

// The screen waiting on the web client: told when the version check, the wave count and the
// wave download have finished. A failed version check or wave download is told like a finished
// one, so the screen always goes on; HttpClientData::getWaveDownloadOutcome() tells them apart.
class HttpClientDataDelegate {
public:
    virtual ~HttpClientDataDelegate() = default;

    virtual void dataRequestCompleted(std::string tag) = 0;
    // The wave count: `value` rows are newer than the local ones.
    virtual void dataRequestCompleted(std::string tag, int value) = 0;
    virtual void userTopRequestCompleted(UserTopList /*list*/) {}
};
