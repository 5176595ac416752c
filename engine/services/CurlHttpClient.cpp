/*
 * Runs HTTP GETs as blocking libcurl transfers on background threads and hands the results to the
 * main-thread queue. One worker takes queued requests in turn, while immediate ones go to a
 * lingering worker or a new thread; both paths meet in complete, which calls transfer and then
 * deliver. mutex_ guards the two request queues and the count of idle workers, and handlesMutex_
 * guards the spare handles. Setting stopping_ ends the waits, aborts running transfers and holds
 * back their callbacks, so that the destructor can join the threads.
 */
#include "engine/services/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>
#include <string_view>

#include "engine/base/MainThreadQueue.h"

namespace engine {
namespace {

constexpr const char* kWebProtocols = "http,https";

// State of one transfer; it lives on the stack of transfer() and the curl callbacks reach it
// through their user pointer.
struct Transfer {
    CURL* curl = nullptr;
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    const std::atomic<bool>* stopping = nullptr;
};

// Appends one chunk if the total stays within the bound: with a bound of 10 and 8 bytes held, 2
// more fit and 3 abort. This catches bodies whose length the server did not announce, which curl
// cannot refuse up front.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
        transfer->bodyTooLarge = true;
        return 0;  // makes curl abort with a write error
    }
    // A body of announced length is held in one piece from its first bytes on, within the bound.
    curl_off_t announced = -1;
    if (transfer->body.empty() &&
        curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) ==
            CURLE_OK &&
        announced > 0) {
        transfer->body.reserve(
            std::min(static_cast<std::size_t>(announced), transfer->maxBodyBytes));
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Reads a "Retry-After: SECONDS" header line (the date form is not read); the other headers
// are of no use here.
std::size_t readRetryAfter(char* data, std::size_t size, std::size_t count, void* user) {
    constexpr std::string_view kName = "retry-after:";
    constexpr int kMaxSeconds = 3600;
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.size() > kName.size() &&
        std::equal(kName.begin(), kName.end(), line.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        })) {
        line.remove_prefix(kName.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        // A value of 120 is stored as it is and 7200 is cut to 3600. A date, a negative number, an
        // overflow or trailing text fails the check below and leaves the caller's value alone.
        int seconds = -1;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), seconds);
        const std::string_view rest(end, static_cast<std::size_t>(line.data() + line.size() - end));
        if (error == std::errc() && seconds >= 0 &&
            rest.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            *static_cast<int*>(user) = std::min(seconds, kMaxSeconds);
        }
    }
    // Any other count would make curl abort the transfer, so ignored headers are reported as
    // consumed too.
    return bytes;
}

// curl calls this repeatedly during a transfer; a non-zero result aborts it, so shutdown need not
// wait for the timeout.
int checkStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttpClient::CurlHttpClient(MainThreadQueue& queue, Limits limits)
    : queue_(queue), limits_(limits) {
    // Global set-up has to be done before a worker makes the first handle. The thread starts in
    // the body, when the members it uses are constructed.
    initialiseCurlOnce();
    queueWorker_ = std::thread([this] { runQueue(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        // Set under the lock so that a worker which has just found nothing to do cannot fall
        // asleep after the notification and miss it.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        pending_.clear();
        immediatePending_.clear();
    }
    wake_.notify_all();
    immediateWake_.notify_all();
    // mutex_ is free again here, as the workers need it to see stopping_ and return.
    queueWorker_.join();
    for (ImmediateWorker& worker : immediateWorkers_) {
        worker.thread.join();
    }
}

void CurlHttpClient::send(HttpRequest request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(request));
    }
    wake_.notify_one();
}

// Hands the request to an idle worker or starts a thread. immediateWorkers_ has no lock, so calls
// must not overlap.
void CurlHttpClient::sendImmediate(HttpRequest request) {
    joinFinishedImmediateWorkers();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (idleImmediateWorkers_ > 0) {
            // The sender, not the worker, takes the count down: with one idle worker, two quick
            // calls see 1 and then 0, so the second starts its own thread.
            --idleImmediateWorkers_;
            immediatePending_.push_back(std::move(request));
            immediateWake_.notify_one();
            return;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, done, request = std::move(request)]() mutable {
        runImmediate(std::move(request));
        done->store(true);
    });
    immediateWorkers_.push_back({std::move(thread), std::move(done)});
}

void CurlHttpClient::runImmediate(HttpRequest request) {
    for (;;) {
        complete(request);
        std::unique_lock<std::mutex> lock(mutex_);
        ++idleImmediateWorkers_;
        const bool handed = immediateWake_.wait_for(lock, kImmediateWorkerLinger, [this] {
            return stopping_ || !immediatePending_.empty();
        });
        if (stopping_) {
            return;
        }
        // Timed out with nothing handed over, so this worker is still in the count and takes
        // itself out.
        if (!handed) {
            --idleImmediateWorkers_;
            return;
        }
        request = std::move(immediatePending_.front());
        immediatePending_.pop_front();
    }
}

void CurlHttpClient::joinFinishedImmediateWorkers() {
    for (auto it = immediateWorkers_.begin(); it != immediateWorkers_.end();) {
        // The flag is the last thing the thread's function sets, so this join barely waits;
        // erasing a thread still joinable would terminate the program.
        if (it->done->load()) {
            it->thread.join();
            it = immediateWorkers_.erase(it);
        } else {
            ++it;
        }
    }
}

void CurlHttpClient::runQueue() {
    for (;;) {
        HttpRequest request;
        {
            // The lock covers only the taking of a request, so send does not wait for a running
            // transfer.
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (stopping_) {
                return;
            }
            request = std::move(pending_.front());
            pending_.pop_front();
        }
        complete(request);
    }
}

void CurlHttpClient::complete(const HttpRequest& request) {
    HttpResponse response = transfer(request.url);
    if (!stopping_) {
        deliver(queue_, request, std::move(response));
    }
}

void CurlHttpClient::HandleCleanup::operator()(void* handle) const {
    curl_easy_cleanup(handle);
}

CurlHttpClient::Handle CurlHttpClient::takeHandle() {
    {
        std::lock_guard<std::mutex> lock(handlesMutex_);
        if (!keptHandles_.empty()) {
            Handle handle = std::move(keptHandles_.back());
            keptHandles_.pop_back();
            return handle;
        }
    }
    return Handle(curl_easy_init());
}

void CurlHttpClient::keepHandle(Handle handle) {
    // Forgets the transfer's options, which point into its stack, and keeps its connections.
    curl_easy_reset(handle.get());
    std::lock_guard<std::mutex> lock(handlesMutex_);
    if (!stopping_ && keptHandles_.size() < limits_.keptHandles) {
        keptHandles_.push_back(std::move(handle));
    }
}

HttpResponse CurlHttpClient::transfer(const std::string& url) {
    HttpResponse response;
    Handle handle = takeHandle();
    CURL* curl = handle.get();
    if (!curl) {
        response.errorText = "cannot start a transfer";
        return response;
    }
    Transfer state;
    state.curl = curl;
    state.maxBodyBytes = limits_.maxBodyBytes;
    state.stopping = &stopping_;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // libcurl speaks many protocols; an address from outside (a server's link, a redirect) must
    // not reach local files or other services through them.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
    // Said outright rather than left to the library's defaults: an https peer must prove it is
    // the host asked for.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits_.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.totalTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, readRetryAfter);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.retryAfterSeconds);
    // curl calls the progress function only with this switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    CURLcode result = curl_easy_perform(curl);
    // Read before the handle is given back, since another thread may take it at once.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.responseCode);
    keepHandle(std::move(handle));

    // An abort by collectBody comes back as a plain write error, so the flag is tested before the
    // general failure.
    if (state.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.errorText =
            "response body larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
    } else if (result == CURLE_UNSUPPORTED_PROTOCOL) {
        response.errorText = "only http and https addresses are fetched";
    } else if (result != CURLE_OK) {
        response.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
    } else if (!HttpResponse::isSuccessStatus(response.responseCode)) {
        // A redirect ends here too, as following is not turned on: 301 fails as "HTTP status 301"
        // but keeps its body.
        response.errorText = "HTTP status " + std::to_string(response.responseCode);
        response.body = std::move(state.body);
    } else {
        response.succeeded = true;
        response.body = std::move(state.body);
    }
    return response;
}

}  // namespace engine
