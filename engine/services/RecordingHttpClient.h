#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/HttpClient.h"

namespace engine {

// Headless HTTP: transfers nothing, remembers every request and lets a test answer each one.
// Answers still travel through the main-thread queue, as real completions do.
class RecordingHttpClient : public HttpClient {
public:
    struct Sent {
        HttpRequest request;
        bool immediate = false;
        bool answered = false;
    };

    explicit RecordingHttpClient(MainThreadQueue& queue) : queue_(queue) {}

    void send(HttpRequest request) override;
    void sendImmediate(HttpRequest request) override;

    const std::vector<Sent>& sent() const { return sent_; }
    std::size_t pendingCount() const;
    // The oldest unanswered request with this tag.
    std::optional<std::size_t> findPending(const std::string& tag) const;

    // Answers request `index` with a finished transfer of that status and body. False, and
    // nothing posted, when there is no such request or it was answered already.
    bool respond(std::size_t index, long responseCode, std::string body,
                 int retryAfterSeconds = -1);
    bool failTransport(std::size_t index, std::string errorText);

private:
    bool answer(std::size_t index, HttpResponse response);

    MainThreadQueue& queue_;
    std::vector<Sent> sent_;
};

}  // namespace engine
