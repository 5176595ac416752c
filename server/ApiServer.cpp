/*
 * Accepts connections, refuses what needs no store, and turns a complete request into a reply and
 * a log line. bind() must succeed before serve(), which lends its calling thread to the I/O
 * context until the work runs out. accept(), admit() and shutDown() run on the acceptor's strand,
 * so a new connection is either in the table when shutdown reads it or turned away by the stopping
 * flag. The table and the counts per address are shared with release() under one mutex.
 */
#include "server/ApiServer.h"

#include <sys/socket.h>

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <ctime>
#include <exception>
#include <fstream>
#include <thread>
#include <vector>

#include "server/HttpConnection.h"
#include "server/HttpResponse.h"
#include "server/StoreUnavailable.h"

namespace server {
namespace {

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // Several workers may log at once; gmtime_r fills this local instead of a buffer shared by the
    // process.
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// The path alone: queries carry nicknames and installation ids, which stay out of the log.
std::string pathOf(const std::string& target) {
    return target.substr(0, target.find('?'));
}

// Used by screen(), so that a HEAD of /health/ is let through as one of /health is.
std::string normalisedPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Several If-None-Match fields read as one list.
std::string ifNoneMatch(const ApiServer::Request& request) {
    std::string list;
    for (const auto& [name, value] : request.head.fields) {
        // Matches the lower-case spelling only. Two fields "a" and "b" are joined to "a", "b".
        if (name == "if-none-match") {
            list += (list.empty() ? "" : ", ") + value;
        }
    }
    return list;
}

// Asks for the connection to be closed unless the caller clears the flag, as answer() does for its
// own failures.
ApiServer::Reply refusal(int status, const std::string& reason) {
    ApiServer::Reply reply;
    reply.status = status;
    reply.body = ApiService::errorBody(reason);
    reply.close = true;
    return reply;
}

}  // namespace

// The initialisers rely on the order of declaration: options_ is filled before the cache, the
// limiter and the pool read it. A thread count of 0 becomes 1, so there is a worker to run the
// store's work.
ApiServer::ApiServer(Store& store, Options options, LogSink log)
    : service_(store),
      options_(std::move(options)),
      answers_(service_, store, options_.answerCacheBytes),
      log_(std::move(log)),
      limiter_(options_.ratePerSecond, options_.rateBurst, options_.clock),
      acceptor_(boost::asio::make_strand(io_)),
      stopTimer_(io_),
      workers_(std::make_unique<boost::asio::thread_pool>(
          options_.threads == 0 ? 1 : options_.threads)) {}

ApiServer::~ApiServer() {
    stop();
    // Waits for the workers while the members they use still exist.
    workers_->join();
}

int ApiServer::listenBacklog() {
    // The kernel caps what listen() asks at net.core.somaxconn, so asking that much is the most.
    std::ifstream limit("/proc/sys/net/core/somaxconn");
    int value = 0;
    if (limit >> value && value > 0) {
        return value;
    }
    return SOMAXCONN;
}

int ApiServer::bind() {
    using boost::asio::ip::tcp;
    try {
        // A name as well as an address: the first address it resolves to.
        tcp::resolver resolver(io_);
        const auto found = resolver.resolve(options_.host, std::to_string(options_.port));
        if (found.empty()) {
            return -1;
        }
        const tcp::endpoint endpoint = found.begin()->endpoint();
        acceptor_.open(endpoint.protocol());
        acceptor_.set_option(tcp::acceptor::reuse_address(true));
        acceptor_.bind(endpoint);
        acceptor_.listen(listenBacklog());
        // The port is read back because options_.port may be 0, which lets the system choose one.
        return acceptor_.local_endpoint().port();
    } catch (const std::exception&) {
        boost::system::error_code ignored;
        // Closed again so that serve() finds no open acceptor and does not run.
        acceptor_.close(ignored);
        return -1;
    }
}

bool ApiServer::serve() {
    if (stopping_ || !acceptor_.is_open()) {
        // A stop that came first counts as served; an acceptor that was never bound does not.
        return stopping_;
    }
    serving_ = true;
    boost::asio::post(acceptor_.get_executor(), [this] { accept(); });
    std::vector<std::thread> others;
    // Starts at 1 because the calling thread is the first: with 2 I/O threads one is created.
    for (std::size_t i = 1; i < options_.ioThreads; ++i) {
        others.emplace_back([this] { io_.run(); });
    }
    io_.run();
    for (auto& thread : others) {
        thread.join();
    }
    {
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        // From here on release() posts nothing more, as no thread runs the context.
        serving_ = false;
    }
    return true;
}

void ApiServer::stop() {
    // exchange() lets one caller post the shutdown, however many call at once.
    const bool first = !stopping_.exchange(true);
    if (first) {
        boost::asio::post(acceptor_.get_executor(), [this] { shutDown(); });
    }
}

void ApiServer::accept() {
    if (stopping_) {
        return;
    }
    acceptor_.async_accept(
        boost::asio::make_strand(io_),
        [this](const boost::system::error_code& error, boost::asio::ip::tcp::socket socket) {
            if (!error) {
                admit(std::move(socket));
            }
            // Closing the acceptor aborts the wait and ends the chain; after any other error
            // accepting goes on.
            if (error != boost::asio::error::operation_aborted) {
                accept();
            }
        });
}

void ApiServer::admit(boost::asio::ip::tcp::socket socket) {
    if (stopping_) {
        return;
    }
    boost::system::error_code error;
    const auto remote = socket.remote_endpoint(error);
    if (error) {
        return;
    }
    socket.set_option(boost::asio::ip::tcp::no_delay(true), error);
    std::string peer = remote.address().to_string();
    std::shared_ptr<HttpConnection> connection;
    {
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        // operator[] adds an unknown address with 0, so a refusal has to erase a count still at 0,
        // or refused addresses would pile up in the map.
        std::size_t& fromPeer = perAddress_[peer];
        if (connections_.size() >= options_.maxConnections ||
            fromPeer >= options_.maxConnectionsPerAddress) {
            if (fromPeer == 0) {
                perAddress_.erase(peer);
            }
            refuseAtOnce(socket);
            return;
        }
        ++fromPeer;
        connection = std::make_shared<HttpConnection>(*this, std::move(socket), peer);
        connections_.emplace(connection.get(), connection);
    }
    // Started outside the lock, since release() takes the same mutex.
    connection->start();
}

void ApiServer::refuseAtOnce(boost::asio::ip::tcp::socket& socket) {
    // A short answer fits any socket's send buffer, so it goes without waiting.
    const std::string answer = HttpResponse::serialised(
        503, ApiService::errorBody("too many connections"), {{"Retry-After", "1"}}, true, false);
    boost::system::error_code ignored;
    // admit() calls this with the table locked, so a peer that does not read must not block the
    // write.
    socket.non_blocking(true, ignored);
    socket.write_some(boost::asio::buffer(answer), ignored);
    socket.shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    socket.close(ignored);
}

void ApiServer::release(HttpConnection* connection, const std::string& peer) {
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    connections_.erase(connection);
    auto found = perAddress_.find(peer);
    // The last connection of an address takes the entry with it: 2 becomes 1 and stays, 1 becomes
    // 0 and goes.
    if (found != perAddress_.end() && --found->second == 0) {
        perAddress_.erase(found);
    }
    // The pending grace timer keeps the context running; cancelling it lets serve() return once
    // the last connection is gone. It is posted because shutDown() sets the timer on that strand,
    // and a timer is not for use by two threads at once.
    if (stopping_ && serving_ && connections_.empty()) {
        boost::asio::post(acceptor_.get_executor(), [this] { stopTimer_.cancel(); });
    }
}

void ApiServer::shutDown() {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    // Strong pointers are gathered under the lock and told to stop after it is released, in case
    // stopping leads to release().
    std::vector<std::shared_ptr<HttpConnection>> open;
    {
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        for (const auto& [raw, weak] : connections_) {
            if (auto connection = weak.lock()) {
                open.push_back(std::move(connection));
            }
        }
    }
    // Arming the timer with no connection open would hold serve() for the whole grace.
    if (open.empty()) {
        return;
    }
    // Answers under way get the grace; whatever is still open after it is dropped.
    stopTimer_.expires_after(options_.stopGrace);
    stopTimer_.async_wait([this](const boost::system::error_code& error) {
        // A cancelled wait arrives with an error and leaves the context to finish by itself.
        if (!error) {
            io_.stop();
        }
    });
    for (auto& connection : open) {
        connection->stopSoon();
    }
}

HttpHeadReader::Limits ApiServer::headLimits() const {
    HttpHeadReader::Limits limits;
    limits.maxTargetBytes = options_.maxTargetBytes;
    limits.maxHeaderBytes = options_.maxHeaderBytes;
    limits.maxHeaderCount = options_.maxHeaderCount;
    return limits;
}

std::optional<ApiServer::Reply> ApiServer::screen(const Request& request) {
    const HttpHeadReader::Head& head = request.head;
    if (head.method != "GET" && head.method != "HEAD") {
        auto reply = refusal(405, "only GET is served");
        reply.headers.emplace_back("Allow", "GET");
        return reply;
    }
    // A HEAD is a GET whose answer is thrown away, and a GET of a report stores it.
    if (head.method == "HEAD" && normalisedPath(pathOf(head.target)) != "/health") {
        auto reply = refusal(405, "HEAD is served for /health only");
        reply.headers.emplace_back("Allow", "GET");
        return reply;
    }
    if (head.chunked || head.contentLength.value_or(0) != 0) {
        return refusal(413, "requests carry no body");
    }
    // Comes last, so requests refused above use up nothing of the client's rate.
    if (!limiter_.allow(request.client)) {
        auto reply = refusal(429, "too many requests");
        reply.headers.emplace_back("Retry-After", "1");
        return reply;
    }
    return std::nullopt;
}

ApiServer::Reply ApiServer::answer(const Request& request) {
    const std::string& target = request.head.target;
    const auto question = target.find('?');
    const std::string query = question == std::string::npos ? "" : target.substr(question + 1);
    Reply reply;
    try {
        ApiService::Answer result = answers_.handle(pathOf(target), query, ifNoneMatch(request));
        reply.status = result.status;
        reply.body = std::move(result.body);
        reply.headers = std::move(result.headers);
    } catch (const StoreUnavailable& failure) {
        if (log_) {
            log_(std::string("error: ") + failure.what());
        }
        reply = refusal(503, "the store is unavailable");
        reply.headers.emplace_back("Retry-After", "1");
        reply.close = false;
    } catch (const std::exception& failure) {
        if (log_) {
            log_(std::string("error: ") + failure.what());
        }
        // The reason stays in the log: an answer never shows the inside of the server.
        reply = refusal(500, "internal error");
        reply.close = false;
    }
    // The body stays in the reply for a HEAD too, so the logged size is that of the same GET.
    reply.headOnly = request.head.method == "HEAD";
    logRequest(request, reply);
    return reply;
}

void ApiServer::logRequest(const Request& request, const Reply& reply) {
    if (!log_) {
        return;
    }
    const std::string method = request.head.method.empty() ? "-" : request.head.method;
    const std::string path = request.head.target.empty() ? "-" : pathOf(request.head.target);
    log_(utcNow() + " " + (request.client.empty() ? request.peer : request.client) + " " + method +
         " " + path + " " + std::to_string(reply.status) + " " + std::to_string(reply.body.size()));
}

}  // namespace server
