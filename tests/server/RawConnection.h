#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace servertest {

// A plain TCP connection to a loopback port, for requests no HTTP client would send.
class RawConnection {
public:
    explicit RawConnection(int port, const std::string& fromAddress = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void send(const std::string& bytes);
    // Everything the server sends until it closes the connection.
    std::string readToClose();
    // One answer: its head and as much body as it announces; empty when the server closes
    // without answering.
    std::string readAnswer();
    // True while the server has neither answered nor closed the connection.
    bool isOpenAndSilent();
    // Sends the bytes one at a time, the next one only after `pace` has passed without a word
    // from the server, and stops once the server answers or closes; returns the bytes sent.
    std::size_t trickle(const std::string& bytes, std::chrono::milliseconds pace);
    // Sends the chunk again and again until the server answers or closes, or `limit` bytes
    // are sent; returns the bytes sent.
    std::size_t flood(const std::string& chunk, std::size_t limit);
    // The answers in a stream of them, each "status" alone, in the order they came.
    static std::vector<int> statusesOf(const std::string& stream);
    // The status of the first answer, or 0 when the server closed without one.
    static int statusOf(const std::string& answer);

private:
    bool serverHasSpoken(std::chrono::milliseconds wait);

    int socket_ = -1;
};

}  // namespace servertest
