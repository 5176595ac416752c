/*
 * Stores requests in a list instead of transferring them and lets the caller answer each by its
 * index. respond and failTransport build a response and pass it to answer, which delivers it
 * through the queue as a real client would.
 */
#include "engine/services/RecordingHttpClient.h"

#include <algorithm>

namespace engine {

void RecordingHttpClient::send(HttpRequest request) {
    sent_.push_back({std::move(request), false, false});
}

void RecordingHttpClient::sendImmediate(HttpRequest request) {
    sent_.push_back({std::move(request), true, false});
}

std::size_t RecordingHttpClient::pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(sent_.begin(), sent_.end(), [](const Sent& s) { return !s.answered; }));
}

std::optional<std::size_t> RecordingHttpClient::findPending(const std::string& tag) const {
    // Searches oldest first, so of two open requests with one tag the earlier is found.
    for (std::size_t i = 0; i < sent_.size(); ++i) {
        if (!sent_[i].answered && sent_[i].request.tag == tag) {
            return i;
        }
    }
    return std::nullopt;
}

bool RecordingHttpClient::respond(std::size_t index, long responseCode, std::string body,
                                  int retryAfterSeconds) {
    HttpResponse response;
    response.responseCode = responseCode;
    response.retryAfterSeconds = retryAfterSeconds;
    response.succeeded = HttpResponse::isSuccessStatus(responseCode);
    response.body = std::move(body);
    if (!response.succeeded) {
        response.errorText = "HTTP status " + std::to_string(responseCode);
    }
    return answer(index, std::move(response));
}

bool RecordingHttpClient::failTransport(std::size_t index, std::string errorText) {
    // The status stays 0 and succeeded stays false, which tells a broken transfer from a refusing
    // status.
    HttpResponse response;
    response.errorText = std::move(errorText);
    return answer(index, std::move(response));
}

bool RecordingHttpClient::answer(std::size_t index, HttpResponse response) {
    if (index >= sent_.size() || sent_[index].answered) {
        return false;
    }
    // The entry is only marked, not removed, so the indexes of the others still fit; a second
    // answer returns false.
    sent_[index].answered = true;
    deliver(queue_, sent_[index].request, std::move(response));
    return true;
}

}  // namespace engine
