/*
 * Drives one client connection through reading a request head, having it answered, writing the
 * answer and then waiting for the next request or closing. The phase says which of these steps is
 * under way, and late read, write and timer handlers consult it or a counter before acting.
 * Answers are made on worker threads, which may begin sending but post the rest back to the
 * socket's executor, where the connection's state is changed. Each pending handler holds a shared
 * pointer, so the object lives until the last one is gone.
 */
#include "server/HttpConnection.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <sys/socket.h>

#include <utility>

#include "server/ClientAddress.h"
#include "server/HttpResponse.h"

namespace server {
namespace {

// After a refusal the client may still be sending; reading that for a moment before closing
// keeps the kernel from resetting the connection and losing the answer on its way.
constexpr std::chrono::milliseconds kLinger{1000};
// 1,048,576 bytes: 128 full chunks of 8192 reach the limit exactly, and the next byte closes the
// connection.
constexpr std::size_t kMaxDrainBytes = 1 << 20;

}  // namespace

HttpConnection::HttpConnection(ApiServer& server, boost::asio::ip::tcp::socket socket,
                               std::string peer)
    : server_(server),
      socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      peer_(std::move(peer)),
      reader_(server.headLimits()) {}

HttpConnection::~HttpConnection() {
    // Runs when the last handler lets go, possibly on a worker thread, and the server must still
    // exist then.
    server_.release(this, peer_);
}

void HttpConnection::start() {
    boost::asio::post(socket_.get_executor(), [self = shared_from_this()] {
        // A stop posted ahead of this handler has already closed the socket, so no timer or read
        // may be started on it.
        if (self->stopAsked_) {
            self->closeNow();
            return;
        }
        self->armTimer(self->server_.options().keepAliveTimeout, Phase::Idle);
        self->readMore();
    });
}

void HttpConnection::stopSoon() {
    boost::asio::post(socket_.get_executor(), [self = shared_from_this()] {
        self->stopAsked_ = true;
        // An answer being made or written is left to finish; onWritten sees the flag and closes
        // afterwards. In the closing phase this cuts the linger short.
        if (self->phase_ != Phase::Working && self->phase_ != Phase::Writing) {
            self->closeNow();
        }
    });
}

void HttpConnection::readMore() {
    // At most one read is outstanding, because a second would share the same chunk buffer.
    if (reading_ || !socket_.is_open()) {
        return;
    }
    reading_ = true;
    socket_.async_read_some(
        boost::asio::buffer(chunk_),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t bytes) {
            self->onRead(error, bytes);
        });
}

void HttpConnection::onRead(const boost::system::error_code& error, std::size_t bytes) {
    reading_ = false;
    // Drained bytes are counted and thrown away; the client's end of stream arrives as an error
    // and closes the socket.
    if (phase_ == Phase::Closing) {
        drained_ += bytes;
        if (error || drained_ > kMaxDrainBytes) {
            closeNow();
        } else {
            readMore();
        }
        return;
    }
    if (error) {
        closeNow();
        return;
    }
    // Bytes behind a refused request are never read as a request of their own.
    if (phase_ != Phase::Idle && phase_ != Phase::Reading) {
        return;
    }
    buffered_.append(chunk_.data(), bytes);
    takeBuffered();
}

void HttpConnection::takeBuffered() {
    const std::size_t taken = reader_.feed(buffered_);
    // What the reader did not take stays for the next request.
    buffered_.erase(0, taken);
    // The deadline is set once per request, at its first bytes, and later reads do not extend it.
    // A client sending one byte at a time still has to finish within readTimeout.
    if (reader_.started() && !deadlineArmed_) {
        deadlineArmed_ = true;
        phase_ = Phase::Reading;
        armTimer(server_.options().readTimeout, Phase::Reading);
    }
    switch (reader_.state()) {
        case HttpHeadReader::State::Reading:
            readMore();
            break;
        case HttpHeadReader::State::Refused:
            refuse(reader_.refusedStatus(), reader_.refusedReason());
            break;
        case HttpHeadReader::State::Complete:
            dispatch();
            break;
    }
}

void HttpConnection::dispatch() {
    phase_ = Phase::Working;
    // Cancelling cannot recall a timer handler that is already queued, so the new generation makes
    // such a handler do nothing. No timer runs while a worker has the request.
    ++timerGeneration_;
    timer_.cancel();
    ApiServer::Request request{
        reader_.head(), peer_,
        ClientAddress::of(peer_, reader_.head().fields, server_.options().trustedProxies)};
    // A request refused by the screen is answered right here and never takes up a worker.
    if (auto refused = server_.screen(request)) {
        send(std::move(*refused));
        return;
    }
    // The guard keeps the I/O threads running while a stopping server still owes this answer.
    boost::asio::post(server_.workers(),
                      [self = shared_from_this(), request = std::move(request),
                       guard = boost::asio::make_work_guard(socket_.get_executor())] {
                          self->answerFromWorker(self->server_.answer(request));
                      });
}

void HttpConnection::answerFromWorker(ApiServer::Reply reply) {
    // Decided once and carried along, so the header sent to the client and what happens after the
    // write agree even if a stop arrives in between.
    const bool close = closesAfter(reply);
    std::string bytes =
        HttpResponse::serialised(reply.status, reply.body, reply.headers, close, reply.headOnly);
    // While its request is with a worker the socket has no read, write or timer pending, so the
    // worker may start the answer itself: the client need not wait for an I/O thread too.
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket_.native_handle(), bytes.data() + sent, bytes.size() - sent,
                                 MSG_DONTWAIT | MSG_NOSIGNAL);
        // A full socket buffer and a real error both end the loop; the asynchronous write takes up
        // the rest and meets any lasting error itself. If 65,536 of 100,000 bytes go out here,
        // 34,464 are left for it.
        if (n <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    bytes.erase(0, sent);
    boost::asio::post(socket_.get_executor(),
                      [self = shared_from_this(), rest = std::move(bytes), close]() mutable {
                          self->finishAnswer(std::move(rest), close);
                      });
}

bool HttpConnection::closesAfter(const ApiServer::Reply& reply) const {
    // The count does not yet include this answer, so callers must ask before raising it: with
    // keepAliveRequests at 100, the 100th answer sees 99 + 1 and closes.
    return reply.close || !reader_.head().keepAlive || stopAsked_ || server_.stopping() ||
           served_ + 1 >= server_.options().keepAliveRequests;
}

void HttpConnection::finishAnswer(std::string rest, bool close) {
    if (phase_ == Phase::Closing || !socket_.is_open()) {
        return;
    }
    phase_ = Phase::Writing;
    ++served_;
    // The worker sent everything, so no write or write timer is needed.
    if (rest.empty()) {
        onWritten({}, close);
        return;
    }
    outgoing_ = std::move(rest);
    write(close);
}

void HttpConnection::write(bool close) {
    armTimer(server_.options().writeTimeout, Phase::Writing);
    // The write only refers to outgoing_, which must stay unchanged until the handler runs; that
    // is why it is a member and not a local.
    boost::asio::async_write(
        socket_, boost::asio::buffer(outgoing_),
        [self = shared_from_this(), close](const boost::system::error_code& error, std::size_t) {
            self->onWritten(error, close);
        });
}

void HttpConnection::refuse(int status, const std::string& reason) {
    ApiServer::Reply reply;
    reply.status = status;
    reply.body = ApiService::errorBody(reason);
    reply.close = true;
    // The head may be incomplete here, as after a timeout, and the client address is left empty.
    ApiServer::Request request{reader_.head(), peer_, {}};
    server_.logRequest(request, reply);
    send(std::move(reply));
}

void HttpConnection::send(ApiServer::Reply reply) {
    if (phase_ == Phase::Closing || !socket_.is_open()) {
        return;
    }
    const bool close = closesAfter(reply);
    phase_ = Phase::Writing;
    ++served_;
    outgoing_ =
        HttpResponse::serialised(reply.status, reply.body, reply.headers, close, reply.headOnly);
    write(close);
}

void HttpConnection::onWritten(const boost::system::error_code& error, bool close) {
    if (error) {
        closeNow();
        return;
    }
    if (close || stopAsked_) {
        closeGracefully();
        return;
    }
    // The reader must be cleared and the deadline disarmed before buffered bytes are fed in, or
    // the next request would meet the finished state of the last one.
    reader_.reset();
    deadlineArmed_ = false;
    phase_ = Phase::Idle;
    armTimer(server_.options().keepAliveTimeout, Phase::Idle);
    // Requests sent ahead are taken before any new read; the client may be waiting for their
    // answers and send nothing more.
    if (buffered_.empty()) {
        readMore();
    } else {
        takeBuffered();
    }
}

void HttpConnection::closeGracefully() {
    if (stopAsked_) {
        closeNow();
        return;
    }
    phase_ = Phase::Closing;
    boost::system::error_code ignored;
    // Only the sending side is shut: the client sees the end of the answer while this side can go
    // on reading what it still sends.
    socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    armTimer(kLinger, Phase::Closing);
    // If a read is still pending from before a refusal this does nothing, and that read's handler
    // starts the draining.
    readMore();
}

void HttpConnection::closeNow() {
    // Set before the cancelled handlers run, so that they find the closing phase and start no new
    // work. Calling this twice does no harm, as close errors are ignored.
    phase_ = Phase::Closing;
    ++timerGeneration_;
    timer_.cancel();
    boost::system::error_code ignored;
    socket_.close(ignored);
}

void HttpConnection::armTimer(std::chrono::steady_clock::duration after, Phase expected) {
    // Each arming replaces the one before. If the idle timer was number 1 and has already fired
    // into the queue when the read timer becomes number 2, its handler finds 1 against 2 and
    // returns.
    const std::uint64_t generation = ++timerGeneration_;
    timer_.expires_after(after);
    timer_.async_wait(
        [self = shared_from_this(), generation, expected](const boost::system::error_code& error) {
            if (error || generation != self->timerGeneration_) {
                return;
            }
            // Only a late request gets an answer. An idle client has asked for nothing, and one
            // that is too slow to take its answer would not take another.
            if (expected == Phase::Reading) {
                self->refuse(408, "the request did not arrive in time");
            } else {
                self->closeNow();
            }
        });
}

}  // namespace server
