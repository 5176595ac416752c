/*
 * Holds the access to the shared client and the delivery step that brings a response to its
 * callback.
 */
#include "engine/services/HttpClient.h"

#include "engine/base/Director.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/ServiceInstance.h"

namespace engine {

HttpClient& HttpClient::getInstance() {
    return ServiceInstance<HttpClient>::get([] {
        return std::make_unique<RecordingHttpClient>(Director::getInstance().getMainThreadQueue());
    });
}

void HttpClient::setInstance(std::unique_ptr<HttpClient> client) {
    ServiceInstance<HttpClient>::set(std::move(client));
}

void HttpClient::deliver(MainThreadQueue& queue, const HttpRequest& request,
                         HttpResponse response) {
    response.tag = request.tag;
    response.url = request.url;
    // The closure owns copies of what it needs, as the request may be gone when the queue runs it.
    // An empty callback is skipped.
    queue.post([callback = request.callback, response = std::move(response)] {
        if (callback) {
            callback(response);
        }
    });
}

}  // namespace engine
