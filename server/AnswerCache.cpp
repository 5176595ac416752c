/*
 * Answers a request from a finished body when the store's version still equals the one it was made
 * at; otherwise the service makes the answer and the result may be kept. handle() sorts the path,
 * looks the request up and compares versions, and reads the version on both sides of making a
 * fresh answer. The board page, empty for content, decides which version is read and how the tag
 * is built, so one request must use the same page for both.
 */
#include "server/AnswerCache.h"

#include <cstdint>
#include <limits>

#include "server/EntityTag.h"
#include "server/QueryParams.h"
#include "server/RequestError.h"
#include "server/SyncToken.h"

namespace server {
namespace {

// Must strip slashes as ApiService does, or a path that it routes would be sorted wrongly here.
std::string normalisedPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

AnswerCache::AnswerCache(ApiService& service, Store& store, std::size_t maxBytes)
    : service_(service), store_(store), answers_(maxBytes) {}

AnswerCache::Endpoint AnswerCache::endpointOf(const std::string& path) {
    const std::string endpoint = normalisedPath(path);
    if (endpoint == "/tfbasedata" || endpoint == "/tflevelmonster") {
        return Endpoint::Content;
    }
    return endpoint == "/mobileuser/categorytop" ? Endpoint::Board : Endpoint::Other;
}

AnswerVersion AnswerCache::versionFor(const std::optional<std::int64_t>& boardPage) {
    if (!boardPage) {
        // Content has no board; the constant 0 keeps two of its versions equal whenever their
        // revisions are.
        return AnswerVersion{store_.revision(), 0};
    }
    return store_.answerVersion(*boardPage);
}

std::string AnswerCache::tagOf(const std::optional<std::int64_t>& boardPage,
                               const AnswerVersion& version) {
    std::string opaque = SyncToken::format(store_.storeId(), version.revision);
    // A board at version 3 adds .3, so a change of the board alone still changes the tag.
    if (boardPage) {
        opaque += "." + std::to_string(version.board);
    }
    return EntityTag::quoted(opaque);
}

ApiService::Answer AnswerCache::tagged(const std::string& body, const std::string& tag,
                                       const std::string& ifNoneMatch) {
    ApiService::Answer answer;
    answer.headers = {{"ETag", tag}, {"Cache-Control", "no-cache"}};
    if (!ifNoneMatch.empty() && EntityTag::listNames(ifNoneMatch, tag)) {
        answer.status = 304;
        return answer;
    }
    answer.body = body;
    return answer;
}

ApiService::Answer AnswerCache::handle(const std::string& path, const std::string& query,
                                       const std::string& ifNoneMatch) {
    const Endpoint endpoint = answers_.maxBytes() == 0 ? Endpoint::Other : endpointOf(path);
    if (endpoint == Endpoint::Other) {
        return service_.handle(path, query);
    }
    // The key is the request as sent: /tfbasedata and /tfbasedata/ are kept apart.
    const std::string request = path + "?" + query;
    // A request kept before says which board it depends on, so a hit reads no parameter.
    const std::optional<FinishedAnswers::Kept> kept = answers_.find(request);
    std::optional<AnswerVersion> now;
    if (kept) {
        now = versionFor(kept->boardPage);
        if (*now == kept->version) {
            return tagged(*kept->body, tagOf(kept->boardPage, *now), ifNoneMatch);
        }
    }
    std::optional<std::int64_t> boardPage;
    if (endpoint == Endpoint::Board) {
        // A request whose page cannot be read is refused by the service; nothing of it is kept.
        try {
            // Same name and range as in ApiService::leaderboard(), so both mean the same board.
            boardPage = QueryParams::parse(query).integer("category", 0,
                                                          std::numeric_limits<std::int32_t>::max());
        } catch (const RequestError&) {
            return service_.handle(path, query);
        }
    }
    // The version read for an outdated kept answer serves again here, which saves a read.
    const AnswerVersion before = now && kept->boardPage == boardPage ? *now : versionFor(boardPage);
    ApiService::Answer fresh = service_.handle(path, query);
    // Only what the service says in the body alone is kept.
    if (fresh.status != 200 || !fresh.headers.empty()) {
        return fresh;
    }
    // Changed while it was made: the answer is of one of the two versions, not known which.
    if (!(versionFor(boardPage) == before)) {
        return fresh;
    }
    auto body = std::make_shared<const std::string>(std::move(fresh.body));
    // The local pointer still holds the body for the return below, whatever becomes of the kept
    // one.
    answers_.keep(request, {boardPage, before, body});
    return tagged(*body, tagOf(boardPage, before), ifNoneMatch);
}

}  // namespace server
