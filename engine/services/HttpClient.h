#pragma once

#include <memory>

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"

namespace engine {

class MainThreadQueue;

// Asynchronous HTTP GET. Queued requests are transferred one at a time, in the order sent;
// immediate ones start at once, beside the queue. Every completion reaches its callback through
// the main-thread queue, so it runs on the main thread at the start of a frame, also while the
// director is paused.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Until a client is installed, a recording one delivering through the director's queue.
    static HttpClient& getInstance();
    static void setInstance(std::unique_ptr<HttpClient> client);

    virtual void send(HttpRequest request) = 0;
    virtual void sendImmediate(HttpRequest request) = 0;

protected:
    static void deliver(MainThreadQueue& queue, const HttpRequest& request, HttpResponse response);
};

}  // namespace engine
