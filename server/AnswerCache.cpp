#include "server/AnswerCache.h"

#include <cstdint>
#include <limits>

#include "server/EntityTag.h"
#include "server/QueryParams.h"
#include "server/RequestError.h"
#include "server/SyncToken.h"

namespace server {
namespace {

std::string normalisedPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

AnswerCache::AnswerCache(ApiService& service, Store& store, std::size_t maxBytes)
    : service_(service), store_(store), answers_(maxBytes) {}

std::optional<AnswerCache::Dependence> AnswerCache::dependenceOf(const std::string& path,
                                                                 const std::string& query) {
    const std::string endpoint = normalisedPath(path);
    if (endpoint == "/tfbasedata" || endpoint == "/tflevelmonster") {
        return Dependence{};
    }
    if (endpoint != "/mobileuser/categorytop") {
        return std::nullopt;
    }
    // A request whose page cannot be read is refused by the service; nothing of it is kept.
    try {
        return Dependence{QueryParams::parse(query).integer(
            "category", 0, std::numeric_limits<std::int32_t>::max())};
    } catch (const RequestError&) {
        return std::nullopt;
    }
}

AnswerVersion AnswerCache::versionFor(const Dependence& dependence) {
    if (!dependence.boardPage) {
        return AnswerVersion{store_.revision(), 0};
    }
    return store_.answerVersion(*dependence.boardPage);
}

std::string AnswerCache::tagOf(const Dependence& dependence, const AnswerVersion& version) {
    std::string opaque = SyncToken::format(store_.storeId(), version.revision);
    if (dependence.boardPage) {
        opaque += "." + std::to_string(version.board);
    }
    return EntityTag::quoted(opaque);
}

ApiService::Answer AnswerCache::tagged(int status, std::string body, const std::string& tag,
                                       const std::string& ifNoneMatch) {
    ApiService::Answer answer;
    answer.headers = {{"ETag", tag}, {"Cache-Control", "no-cache"}};
    if (!ifNoneMatch.empty() && EntityTag::listNames(ifNoneMatch, tag)) {
        answer.status = 304;
        return answer;
    }
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

ApiService::Answer AnswerCache::handle(const std::string& path, const std::string& query,
                                       const std::string& ifNoneMatch) {
    const std::optional<Dependence> dependence =
        answers_.maxBytes() == 0 ? std::nullopt : dependenceOf(path, query);
    if (!dependence) {
        return service_.handle(path, query);
    }
    const std::string request = path + "?" + query;
    const AnswerVersion before = versionFor(*dependence);
    if (const FinishedAnswers::Body body = answers_.find(request, before)) {
        return tagged(200, *body, tagOf(*dependence, before), ifNoneMatch);
    }
    ApiService::Answer fresh = service_.handle(path, query);
    // Only what the service says in the body alone is kept.
    if (fresh.status != 200 || !fresh.headers.empty()) {
        return fresh;
    }
    // Changed while it was made: the answer is of one of the two versions, not known which.
    if (!(versionFor(*dependence) == before)) {
        return fresh;
    }
    answers_.keep(request, before, std::make_shared<const std::string>(fresh.body));
    return tagged(200, std::move(fresh.body), tagOf(*dependence, before), ifNoneMatch);
}

}  // namespace server
