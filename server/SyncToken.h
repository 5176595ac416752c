#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// "requestTime" as the server hands it out. Clients keep it as opaque text and send it back as
// "&updatetime=". Two shapes:
//   "<store id>-<revision>"                          everything up to that revision is known
//   "<store id>-<since>.<pinned>.<revision>.<id>"    a wave download in progress: the rows
//       changed after `since` as of revision `pinned`, delivered up to the change log's entry
//       (revision, id); the wave count hands out its start, each page the next one.
class SyncToken {
public:
    struct WaveCursor {
        std::int64_t since = 0;
        std::int64_t pinned = 0;
        std::int64_t afterRevision = 0;
        std::int64_t afterId = 0;
    };

    struct Parsed {
        // The revision the client knows: the plain token's, or a cursor's `since`.
        std::int64_t revision = 0;
        std::optional<WaveCursor> cursor;
    };

    static std::string format(const std::string& storeId, std::int64_t revision);
    static std::string format(const std::string& storeId, const WaveCursor& cursor);

    // What a token stands for in this store. An empty token, or one another store handed out,
    // knows nothing (revision 0, no cursor). A text that is no token at all is a RequestError.
    static Parsed parse(const std::string& token, const std::string& storeId);
    static std::int64_t revisionIn(const std::string& token, const std::string& storeId);
};

}  // namespace server
