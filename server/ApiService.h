#pragma once

#include <string>
#include <utility>
#include <vector>

#include "server/QueryParams.h"
#include "server/Store.h"
#include "server/SyncToken.h"

namespace server {

// Answers the game's web API: a path and its raw query string in, a status and a JSON body
// out. It reads and writes the store only through its interface and knows nothing of HTTP, so
// every answer can be checked without a socket as well as through one.
class ApiService {
public:
    struct Answer {
        int status = 200;
        std::string body;
        // Written out by the front as they stand, after its own.
        std::vector<std::pair<std::string, std::string>> headers;
    };

    static constexpr std::int64_t kMaxWavePage = 500;
    static constexpr std::int64_t kMaxLeaderboardPage = 100;
    static constexpr std::size_t kMaxNicknameBytes = 64;

    explicit ApiService(Store& store);

    Answer handle(const std::string& path, const std::string& query);

    // A JSON error body with a short reason the client may show or log.
    static std::string errorBody(const std::string& reason);

private:
    Answer route(const std::string& path, const QueryParams& params);
    std::string adverts(const QueryParams& params);
    std::string appItems(const QueryParams& params);
    std::string versionCheck(const QueryParams& params);
    std::string savePlayer(const QueryParams& params);
    std::string saveLeaderboard(const QueryParams& params);
    std::string leaderboard(const QueryParams& params);
    std::string baseData(const QueryParams& params);
    std::string waves(const QueryParams& params);
    std::string health();
    std::string requestTime(std::int64_t revision);
    std::int64_t sinceRevision(const QueryParams& params);
    std::int64_t knownRevision(const SyncToken::Parsed& token);

    Store& store_;
};

}  // namespace server
