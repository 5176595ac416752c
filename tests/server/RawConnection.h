#pragma once

#include <string>

namespace servertest {

// A plain TCP connection to a loopback port, for requests no HTTP client would send.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void send(const std::string& bytes);
    // Everything the server sends until it closes the connection.
    std::string readToClose();
    // One answer: its head and as much body as it announces; empty when the server closes
    // without answering.
    std::string readAnswer();
    // The status of the first answer, or 0 when the server closed without one.
    static int statusOf(const std::string& answer);

private:
    int socket_ = -1;
};

}  // namespace servertest
