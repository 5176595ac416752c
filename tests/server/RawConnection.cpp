/*
 * Talks to a loopback port over a bare socket, so a test controls each byte it sends. The
 * constructor connects, and the answer is then read as raw text, from which the status can be
 * taken. Reads block until data arrives or the connection ends.
 */
#include "tests/server/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace servertest {

RawConnection::RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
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
        // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
        // a closed connection into an error instead of a SIGPIPE that would end the test process.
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
    // Reading single bytes stops exactly at the blank line, leaving later bytes in the socket.
    while (answer.find("\r\n\r\n") == std::string::npos && ::recv(socket_, &c, 1, 0) == 1) {
        answer += c;
    }
    const auto length = answer.find("Content-Length: ");
    // The 16 skips the text "Content-Length: " itself. Without that header the body counts as
    // empty.
    std::size_t body = length == std::string::npos
                           ? 0
                           : static_cast<std::size_t>(std::atol(answer.c_str() + length + 16));
    while (body > 0 && ::recv(socket_, &c, 1, 0) == 1) {
        answer += c;
        --body;
    }
    return answer;
}

int RawConnection::statusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) {
        return 0;
    }
    // In "HTTP/1.1 200 OK" the status starts at offset 9, so 12 characters are the least that hold
    // it.
    return std::atoi(answer.substr(9, 3).c_str());
}

}  // namespace servertest
