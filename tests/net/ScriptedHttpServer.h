/*
 * Serves canned HTTP replies on a loopback port, including replies that stall, drip or break off.
 * An acceptor thread takes connections and starts a thread for each, which reads the request
 * header, asks the script for a reply to the target, sends it and closes. The mutex guards the
 * stopping flag and the thread list, and the condition variable cuts timed waits short once
 * stopping begins. The destructor joins the acceptor first and the connection threads after it.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace net_test {

// A loopback HTTP server that answers by script, badly on purpose: one thread per connection,
// one request per connection. Every way of answering ends by itself: a trickle after its bytes,
// a hang when the server stops (or after 30 s at the latest).
class ScriptedHttpServer {
public:
    enum class Way {
        Whole,        // status and body with its length
        Streamed,     // `streamBytes` of `body` repeated, sent without a length
        Trickle,      // the body one byte every 20 ms
        Hang,         // headers, then nothing
        ResetMidBody  // half the body, then a connection reset
    };
    struct Reply {
        int status = 200;
        std::string body;
        Way way = Way::Whole;
        // Whole copies of the body are sent, so this is rounded up: 2500 with a 1000-byte body
        // sends 3000 bytes. The body must not be empty, since the loop advances by its size.
        std::size_t streamBytes = 0;
    };
    using Script = std::function<Reply(const std::string& target)>;

    // The script runs on the connection threads without the lock held, several at once if requests
    // overlap, so it must guard any state it shares.
    explicit ScriptedHttpServer(Script script) : script_(std::move(script)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still zero here, so the kernel picks a free one and getsockname reads it
        // back.
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 64);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~ScriptedHttpServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        // The shutdown makes the blocked accept4 fail, so the acceptor ends. After this join no
        // thread can be added, so the list is walked without the lock, and the descriptor is
        // closed only when nobody accepts on it any more.
        acceptor_.join();
        ::close(listener_);
        for (std::thread& connection : connections_) {
            connection.join();
        }
    }
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int requests() const { return requests_; }

private:
    void acceptLoop() {
        for (;;) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                // A failed accept ends the loop only when the server is stopping; otherwise it is
                // tried again.
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) {
                    return;
                }
                continue;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, connection] { serve(connection); });
        }
    }

    void serve(int connection) {
        std::string request;
        char buffer[2048];
        // The header may arrive in several pieces, so this reads on until its blank line. A client
        // that closes earlier gets no reply and is not counted.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                ::close(connection);
                return;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        ++requests_;
        // For "GET /a HTTP/1.1" the first space is at 3, so the target starts at 4 and runs to the
        // space at 6, giving "/a".
        const std::size_t start = request.find(' ') + 1;
        const Reply reply = script_(request.substr(start, request.find(' ', start) - start));
        answer(connection, reply);
        ::close(connection);
    }

    void answer(int connection, const Reply& reply) {
        // The head stops short of the blank line, so each way can add a length, or none, before
        // ending it.
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                           " Scripted\r\nContent-Type: application/json\r\nConnection: close\r\n";
        switch (reply.way) {
            case Way::Whole:
                sendAll(connection, head + "Content-Length: " + std::to_string(reply.body.size()) +
                                        "\r\n\r\n" + reply.body);
                return;
            case Way::Streamed:
                sendAll(connection, head + "\r\n");
                for (std::size_t sent = 0; sent < reply.streamBytes && !isStopping();
                     sent += reply.body.size()) {
                    if (!sendAll(connection, reply.body)) {
                        return;
                    }
                }
                return;
            case Way::Trickle:
                sendAll(connection,
                        head + "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n");
                for (char c : reply.body) {
                    if (!sendAll(connection, std::string(1, c)) || waitForStop(20)) {
                        return;
                    }
                }
                return;
            case Way::Hang:
                sendAll(connection, head + "Content-Length: 100\r\n\r\n");
                waitForStop(30'000);
                return;
            case Way::ResetMidBody: {
                sendAll(connection, head + "Content-Length: " + std::to_string(reply.body.size()) +
                                        "\r\n\r\n" + reply.body.substr(0, reply.body.size() / 2));
                // With a linger time of zero, the close in serve() sends a reset instead of an
                // orderly end.
                linger reset{1, 0};
                ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                return;
            }
        }
    }

    bool isStopping() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopping_;
    }
    // True when the server is stopping.
    bool waitForStop(int milliseconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers spurious wakeups and a stop that came before the wait.
        return stopped_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                 [this] { return stopping_; });
    }

    static bool sendAll(int connection, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            // One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write
            // to a closed connection into an error instead of a SIGPIPE, which would kill the test
            // process.
            const ssize_t n =
                ::send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread acceptor_;
    std::list<std::thread> connections_;
};

}  // namespace net_test
