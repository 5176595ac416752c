#pragma once

#include <cstdint>
#include <string>

namespace server {

// "requestTime" as the server hands it out: the store's id and a revision, "<id>-<revision>".
// Clients keep it as opaque text and send it back as "&updatetime=".
class SyncToken {
public:
    static std::string format(const std::string& storeId, std::int64_t revision);
    // The revision a token stands for in this store: 0 for an empty token or one another
    // store handed out. A text that is no token at all is a RequestError.
    static std::int64_t revisionIn(const std::string& token, const std::string& storeId);
};

}  // namespace server
