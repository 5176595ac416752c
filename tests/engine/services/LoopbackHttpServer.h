#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace services_test {

// A minimal HTTP/1.1 server on 127.0.0.1 for client tests: one thread per connection, GET only,
// one request per connection unless a reply keeps it open. The handler gets the request path and
// may block.
class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool chunked = false;       // sent without a length, in 512-byte chunks
        std::string location = {};  // a Location header, when not empty
        std::string headers = {};   // further header lines, each ending in CRLF
        bool keepAlive = false;     // the connection waits for the next request
    };
    using Handler = std::function<Reply(const std::string& path)>;

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname() reads the choice
        // back into the same structure.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 16);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, since the loop uses the listening socket as soon as it runs.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    // Handlers must have been released before the server goes.
    ~LoopbackHttpServer() {
        // Set before the shutdown, which wakes a blocked accept4() with an error: the loop then
        // sees the flag and ends. In the other order it could go round again.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        // Once the accepting thread is joined, no connection can be added to the list, and its
        // descriptor can be closed without being in use.
        acceptor_.join();
        ::close(listener_);
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::thread& connection : connections_) {
            connection.join();
        }
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // Connections accepted so far, whether or not they brought a request.
    int connections() const { return connectionsAccepted_; }

private:
    void acceptLoop() {
        while (!stopping_) {
            int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                continue;
            }
            // Counted before anything is read, so a client that connects and stays silent still
            // shows up.
            ++connectionsAccepted_;
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, connection] { serve(connection); });
        }
    }

    void serve(int connection) {
        std::string request;
        while (answerNext(connection, request)) {
        }
        ::close(connection);
    }

    // Answers the request that begins the bytes read so far; false when the connection ends.
    bool answerNext(int connection, std::string& request) {
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!readable(connection)) {
                return false;
            }
            ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return false;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        std::size_t pathStart = request.find(' ') + 1;
        std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
        request.erase(0, request.find("\r\n\r\n") + 4);
        Reply reply = handler_(path);
        sendAll(connection, head(reply));
        if (reply.chunked) {
            sendChunks(connection, reply.body);
        } else {
            sendAll(connection, reply.body);
        }
        return reply.keepAlive;
    }

    // Waits for bytes until the server stops, so that an idle kept connection does not hold it.
    bool readable(int connection) const {
        pollfd wanted{connection, POLLIN, 0};
        while (!stopping_) {
            if (::poll(&wanted, 1, 20) != 0) {
                return true;
            }
        }
        return false;
    }

    static std::string head(const Reply& reply) {
        std::string text = "HTTP/1.1 " + std::to_string(reply.status) +
                           " Status\r\nContent-Type: text/plain\r\n" +
                           (reply.keepAlive ? "" : "Connection: close\r\n");
        if (!reply.location.empty()) {
            text += "Location: " + reply.location + "\r\n";
        }
        text += reply.headers;
        text += reply.chunked ? "Transfer-Encoding: chunked\r\n"
                              : "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        return text + "\r\n";
    }

    static void sendChunks(int connection, const std::string& body) {
        // 5000 bytes go out as nine chunks of 512 and one of 392, whose size line is "188" because
        // chunk sizes are hexadecimal. An empty body skips the loop and sends just the terminator.
        for (std::size_t at = 0; at < body.size(); at += 512) {
            std::size_t size = std::min<std::size_t>(512, body.size() - at);
            char length[16];
            std::snprintf(length, sizeof length, "%zx\r\n", size);
            sendAll(connection, length + body.substr(at, size) + "\r\n");
        }
        sendAll(connection, "0\r\n\r\n");
    }

    // MSG_NOSIGNAL: a client that gave up must not kill the test process.
    static void sendAll(int connection, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            // send() may take only part of the data, so the loop continues from what was accepted.
            ssize_t n = ::send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    // Written by the destroying thread and read by the accepting one.
    std::atomic<bool> stopping_{false};
    std::atomic<int> connectionsAccepted_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::list<std::thread> connections_;
};

}  // namespace services_test
