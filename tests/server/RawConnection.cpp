/*
 * Talks to a loopback server in raw bytes over a blocking TCP socket, so a test decides exactly
 * what is sent and when. The constructor binds the source address and connects; after that the
 * senders and readers can be called in whatever order the test needs. trickle() and flood() ask
 * serverHasSpoken() before each send, which lets them stop once the server answers or closes. The
 * status helpers work on text already read and need no connection.
 */
#include "tests/server/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace servertest {

RawConnection::RawConnection(int port, const std::string& fromAddress)
    : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // Any 127.x address is the loopback, so a test can play clients from many addresses.
    sockaddr_in source{};
    // The port stays 0 from the initialiser, so the kernel picks a free source port.
    source.sin_family = AF_INET;
    if (socket_ < 0 || ::inet_pton(AF_INET, fromAddress.c_str(), &source.sin_addr) != 1 ||
        ::bind(socket_, reinterpret_cast<sockaddr*>(&source), sizeof(source)) != 0) {
        throw std::runtime_error("cannot bind a loopback source address");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket_ < 0 ||
        ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        throw std::runtime_error("cannot connect to the loopback server");
    }
}

RawConnection::~RawConnection() {
    ::close(socket_);
}

void RawConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed connection fail with an error; without it SIGPIPE
        // would end the test process.
        const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;  // the server may close early on a request it refuses
        }
        sent += static_cast<std::size_t>(n);
    }
}

std::string RawConnection::readToClose() {
    std::string answer;
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(socket_, buffer, sizeof(buffer), 0)) > 0) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    return answer;
}

std::string RawConnection::readAnswer() {
    std::string answer;
    char c;
    // One byte per call, so nothing past the blank line is taken and a following answer stays in
    // the socket for the next read.
    while (answer.find("\r\n\r\n") == std::string::npos && ::recv(socket_, &c, 1, 0) == 1) {
        answer += c;
    }
    const auto length = answer.find("Content-Length: ");
    // 16 is the length of "Content-Length: ", so "Content-Length: 42" gives 42 more bytes to read.
    // Without the header only the head is returned.
    std::size_t body = length == std::string::npos
                           ? 0
                           : static_cast<std::size_t>(std::atol(answer.c_str() + length + 16));
    while (body > 0 && ::recv(socket_, &c, 1, 0) == 1) {
        answer += c;
        --body;
    }
    return answer;
}

bool RawConnection::serverHasSpoken(std::chrono::milliseconds wait) {
    pollfd watched{socket_, POLLIN, 0};
    // A close by the peer also makes the socket readable, so it counts as speaking. Nothing is
    // consumed: a later read still gets the bytes.
    return ::poll(&watched, 1, static_cast<int>(wait.count())) != 0;
}

bool RawConnection::isOpenAndSilent() {
    return !serverHasSpoken(std::chrono::milliseconds(0));
}

std::size_t RawConnection::trickle(const std::string& bytes, std::chrono::milliseconds pace) {
    std::size_t sent = 0;
    while (sent < bytes.size() && !serverHasSpoken(pace)) {
        if (::send(socket_, bytes.data() + sent, 1, MSG_NOSIGNAL) != 1) {
            break;
        }
        ++sent;
    }
    return sent;
}

std::size_t RawConnection::flood(const std::string& chunk, std::size_t limit) {
    std::size_t sent = 0;
    // The limit is checked between sends, so a limit of 10 with chunks of 4 can end at 12.
    while (sent < limit && !serverHasSpoken(std::chrono::milliseconds(0))) {
        const ssize_t n = ::send(socket_, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    return sent;
}

std::vector<int> RawConnection::statusesOf(const std::string& stream) {
    std::vector<int> statuses;
    for (auto at = stream.find("HTTP/1.1 "); at != std::string::npos;
         at = stream.find("HTTP/1.1 ", at + 1)) {
        statuses.push_back(statusOf(stream.substr(at, 12)));
    }
    return statuses;
}

int RawConnection::statusOf(const std::string& answer) {
    // In "HTTP/1.1 200" the status takes characters 9 to 11, so 12 characters are the least that
    // hold one.
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) {
        return 0;
    }
    return std::atoi(answer.substr(9, 3).c_str());
}

}  // namespace servertest
