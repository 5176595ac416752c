#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// "requestTime" as the server hands it out. Clients keep it as opaque text and send it back as
// "&updatetime=". Two shapes:
//   "<store id>-<revision>"                          everything up to that revision is known
//   "content-<digest>"                               the content a store-independent name
//       names (the shipped game database's): up to date with a store holding exactly it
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
        // The content name the token is, when it is one; the store decides what it knows.
        std::optional<std::string> content;
    };

    static std::string format(const std::string& storeId, std::int64_t revision);
    static std::string format(const std::string& storeId, const WaveCursor& cursor);

    // What a token stands for in this store. An empty token, or one another store handed out,
    // knows nothing (revision 0, no cursor); a content name is only read, not yet judged. A
    // text that is no token at all is a RequestError.
    static Parsed parse(const std::string& token, const std::string& storeId);
    static std::int64_t revisionIn(const std::string& token, const std::string& storeId);
};

}  // namespace server
