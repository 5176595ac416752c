#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/AnswerCache.h"
#include "server/ApiService.h"
#include "server/HttpHeadReader.h"
#include "server/RateLimiter.h"

namespace server {

class HttpConnection;

// The HTTP side of the web API: an event-driven front on Boost.Asio in front of ApiService.
// Sockets are read and written by a few I/O threads that never wait on anything; the store's
// work runs on a pool of workers of its own. Every request must arrive whole within a deadline
// counted from its first byte, so a client dribbling bytes holds a connection, never a thread,
// and only until its deadline. Only GET (and HEAD of /health) is served, so nothing over HTTP
// can write content.
class ApiServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 8787;            // 0: any free port
        std::size_t threads = 64;   // workers running the store's work
        std::size_t ioThreads = 2;  // threads reading and writing sockets
        // A request's head and body must both have come within this long of its first byte.
        std::chrono::milliseconds readTimeout{5000};
        std::chrono::milliseconds writeTimeout{5000};
        std::chrono::seconds keepAliveTimeout{5};
        std::size_t keepAliveRequests = 1000;
        std::size_t maxTargetBytes = 2048;
        std::size_t maxHeaderCount = 32;
        std::size_t maxHeaderBytes = 4096;
        // Beyond these a new connection is answered 503 and closed at once.
        std::size_t maxConnections = 4096;
        std::size_t maxConnectionsPerAddress = 256;
        // On stop, answers already being made get this long to go out.
        std::chrono::milliseconds stopGrace{1500};
        double ratePerSecond = 20;  // per client address; 0 turns the limit off
        double rateBurst = 60;
        RateLimiter::Clock clock;
        // Proxies whose X-Forwarded-For names the client (canonical address texts).
        std::set<std::string> trustedProxies;
        // The bound on the finished answers kept for reuse.
        std::size_t answerCacheBytes = AnswerCache::kDefaultBytes;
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
    // Safe from any thread, also before serve() has started: stops accepting, lets the
    // requests being answered finish, closes idle and half-read connections.
    void stop();

    // The listen backlog asked of the kernel: the most the system allows.
    static int listenBacklog();

    // What the front hands between its I/O threads and its workers.
    struct Request {
        HttpHeadReader::Head head;
        std::string peer;
        // The peer, or the client a trusted proxy passes the request on for.
        std::string client;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        bool close = false;
        bool headOnly = false;
    };

private:
    friend class HttpConnection;

    void accept();
    void admit(boost::asio::ip::tcp::socket socket);
    static void refuseAtOnce(boost::asio::ip::tcp::socket& socket);
    void release(HttpConnection* connection, const std::string& peer);
    void shutDown();
    bool stopping() const { return stopping_; }

    // Called on a worker: the answer to one complete request head.
    Reply answer(const Request& request);
    // Called on an I/O thread: the front's own refusal of a request, if it has one.
    std::optional<Reply> screen(const Request& request);
    void logRequest(const Request& request, const Reply& reply);
    boost::asio::thread_pool& workers() { return *workers_; }
    const Options& options() const { return options_; }
    HttpHeadReader::Limits headLimits() const;

    ApiService service_;
    Options options_;
    AnswerCache answers_;
    LogSink log_;
    RateLimiter limiter_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> serving_{false};

    std::mutex connectionsMutex_;
    std::unordered_map<HttpConnection*, std::weak_ptr<HttpConnection>> connections_;
    std::unordered_map<std::string, std::size_t> perAddress_;

    // Declared after what connections touch when they close, so those outlive the handlers
    // the context destroys; the acceptor and timers die first.
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer stopTimer_;
    std::unique_ptr<boost::asio::thread_pool> workers_;
};

}  // namespace server
