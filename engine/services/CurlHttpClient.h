#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/services/HttpClient.h"

namespace engine {

class MainThreadQueue;

// HTTP over libcurl, for http and https addresses only; redirects are not followed, and would be
// held to the same two. Queued requests run on one worker thread in order; each immediate request
// gets a thread of its own: one that finished an immediate request waits a little for the next
// before it ends, since requests often follow one another. A transfer that takes too long or whose
// body would pass the bound fails. A finished transfer's handle is kept with its open connection
// for the next request to the same server, which then skips the connect. Destroying the client
// aborts the transfers in flight and drops queued requests; their callbacks are not called. The
// queue must outlive the client.
class CurlHttpClient : public HttpClient {
public:
    struct Limits {
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::milliseconds totalTimeout{30'000};
        std::size_t maxBodyBytes = 16 * 1024 * 1024;
        // Finished handles kept with their connections; more at once are closed.
        std::size_t keptHandles = 4;
    };

    static constexpr std::chrono::milliseconds kImmediateWorkerLinger{1000};

    explicit CurlHttpClient(MainThreadQueue& queue) : CurlHttpClient(queue, Limits{}) {}
    CurlHttpClient(MainThreadQueue& queue, Limits limits);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void send(HttpRequest request) override;
    void sendImmediate(HttpRequest request) override;

private:
    struct HandleCleanup {
        void operator()(void* handle) const;
    };
    using Handle = std::unique_ptr<void, HandleCleanup>;

    struct ImmediateWorker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void runQueue();
    void runImmediate(HttpRequest request);
    void complete(const HttpRequest& request);
    HttpResponse transfer(const std::string& url);
    Handle takeHandle();
    void keepHandle(Handle handle);
    void joinFinishedImmediateWorkers();

    MainThreadQueue& queue_;
    const Limits limits_;
    std::atomic<bool> stopping_{false};

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<HttpRequest> pending_;
    std::thread queueWorker_;
    std::list<ImmediateWorker> immediateWorkers_;
    // Immediate requests handed to a waiting worker, and the waiting workers none is handed yet.
    std::deque<HttpRequest> immediatePending_;
    std::size_t idleImmediateWorkers_ = 0;
    std::condition_variable immediateWake_;

    std::mutex handlesMutex_;
    std::vector<Handle> keptHandles_;
};

}  // namespace engine
