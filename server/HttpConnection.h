#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "server/ApiServer.h"
#include "server/HttpHeadReader.h"

namespace server {

// One client connection of ApiServer. Its handlers run on a strand of their own, so it needs no
// lock. Requests are taken one at a time: while one is with the workers no more is read, and
// what a client sent ahead (pipelining) waits in the buffer, so answers go out in order. Any
// request the front refuses ends the connection: what came after it is never run.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(ApiServer& server, boost::asio::ip::tcp::socket socket, std::string peer);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void start();
    // The server is stopping: close now unless an answer is being made; then close after it.
    void stopSoon();

private:
    enum class Phase { Idle, Reading, Working, Writing, Closing };

    void readMore();
    void onRead(const boost::system::error_code& error, std::size_t bytes);
    void takeBuffered();
    void dispatch();
    void send(ApiServer::Reply reply);
    // Runs on the worker that made the reply.
    void answerFromWorker(ApiServer::Reply reply);
    void finishAnswer(std::string rest, bool close);
    void write(bool close);
    bool closesAfter(const ApiServer::Reply& reply) const;
    void onWritten(const boost::system::error_code& error, bool close);
    void refuse(int status, const std::string& reason);
    void closeGracefully();
    void drain();
    void closeNow();
    void armTimer(std::chrono::steady_clock::duration after, Phase expected);

    ApiServer& server_;
    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer timer_;
    std::string peer_;
    HttpHeadReader reader_;
    std::array<char, 8192> chunk_{};
    std::string buffered_;
    std::string outgoing_;
    Phase phase_ = Phase::Idle;
    bool reading_ = false;
    bool deadlineArmed_ = false;
    // Also read by the worker holding the request.
    std::atomic<bool> stopAsked_{false};
    std::uint64_t timerGeneration_ = 0;
    std::size_t served_ = 0;
    std::size_t drained_ = 0;
};

}  // namespace server
