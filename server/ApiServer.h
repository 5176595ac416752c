#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "server/ApiService.h"
#include "server/RateLimiter.h"

namespace server {

// The HTTP side of the web API: cpp-httplib in front of ApiService, with the limits a public
// server needs. Only GET (and HEAD) is served, so nothing over HTTP can write content.
class ApiServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 8787;  // 0: any free port
        std::size_t threads = 64;
        std::chrono::milliseconds readTimeout{5000};
        std::chrono::milliseconds writeTimeout{5000};
        std::chrono::seconds keepAliveTimeout{5};
        std::size_t keepAliveRequests = 1000;
        std::size_t maxTargetBytes = 2048;
        std::size_t maxHeaderCount = 32;
        std::size_t maxHeaderBytes = 4096;
        double ratePerSecond = 20;  // per client address; 0 turns the limit off
        double rateBurst = 60;
        RateLimiter::Clock clock;
    };
    using LogSink = std::function<void(const std::string& line)>;

    ApiServer(Store& store, Options options, LogSink log = {});
    ~ApiServer();
    ApiServer(const ApiServer&) = delete;
    ApiServer& operator=(const ApiServer&) = delete;

    // Binds the socket; returns the port, or -1 when it cannot bind.
    int bind();
    // Serves until stop(); returns false when serving failed.
    bool serve();
    // Safe from any thread, also before serve() has started.
    void stop();

private:
    httplib::Server::HandlerResponse screen(const httplib::Request& request,
                                            httplib::Response& response);
    void answer(const httplib::Request& request, httplib::Response& response);
    void logRequest(const httplib::Request& request, const httplib::Response& response);

    ApiService service_;
    Options options_;
    LogSink log_;
    RateLimiter limiter_;
    std::unique_ptr<httplib::Server> http_;
    std::atomic<bool> serving_{false};
    std::atomic<bool> stopRequested_{false};
};

}  // namespace server
