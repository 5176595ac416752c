#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/ApiService.h"
#include "server/FinishedAnswers.h"
#include "server/Store.h"

namespace server {

// Between the HTTP front and ApiService: answers that depend only on what the store holds are
// kept finished, by request, with the version of the store they were made at. The content
// answers (base data, wave pages and counts) depend on the content revision alone; a
// leaderboard page on that and on its board's version. Before any kept answer is handed out
// the store's version is read again (one cheap read), so an import or a report made by any
// process on the same store is never answered from an older body. A fresh answer is kept only
// when the version read after making it is the one read before, so it is known to be of it.
// Kept and fresh answers alike carry an ETag naming that version and Cache-Control: no-cache;
// an If-None-Match naming the current tag is answered 304 with no body. A bound of 0 bytes
// turns all of this off: every request goes to the service as it stands.
class AnswerCache {
public:
    static constexpr std::size_t kDefaultBytes = std::size_t{64} << 20;

    AnswerCache(ApiService& service, Store& store, std::size_t maxBytes = kDefaultBytes);

    // `ifNoneMatch` is the request's If-None-Match value, empty when it has none.
    ApiService::Answer handle(const std::string& path, const std::string& query,
                              const std::string& ifNoneMatch);

    const FinishedAnswers& kept() const { return answers_; }

private:
    // What an endpoint's answers depend on: the content alone, also a board, or more.
    enum class Endpoint { Content, Board, Other };

    static Endpoint endpointOf(const std::string& path);
    AnswerVersion versionFor(const std::optional<std::int64_t>& boardPage);
    std::string tagOf(const std::optional<std::int64_t>& boardPage, const AnswerVersion& version);
    static ApiService::Answer tagged(const std::string& body, const std::string& tag,
                                     const std::string& ifNoneMatch);

    ApiService& service_;
    Store& store_;
    FinishedAnswers answers_;
};

}  // namespace server
