#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// Reads one request head as its bytes arrive, strictly: every limit is checked on the bytes
// seen so far, so a flood is refused after a few kilobytes rather than once it ends, and every
// leniency that lets two parsers frame the same bytes differently is refused: a second length
// or host, a line without a colon, a folded line, a blank before a colon, a bare line feed.
//
// Request line: METHOD SP /target SP HTTP/1.0|HTTP/1.1 CRLF; empty lines before it are skipped.
// Header line:  token ":" OWS value OWS CRLF, the value free of control characters but tab.
class HttpHeadReader {
public:
    struct Limits {
        std::size_t maxTargetBytes = 2048;
        std::size_t maxHeaderBytes = 4096;  // the header lines together, line ends included
        std::size_t maxHeaderCount = 32;
    };
    struct Head {
        std::string method;
        std::string target;
        int minorVersion = 1;
        std::vector<std::pair<std::string, std::string>> fields;
        std::optional<std::size_t> contentLength;
        bool chunked = false;
        bool keepAlive = true;
    };
    enum class State { Reading, Complete, Refused };

    explicit HttpHeadReader(Limits limits);

    // Takes bytes up to the end of the head (or the first fault) and returns how many it took;
    // the rest belong to what follows the head.
    std::size_t feed(std::string_view bytes);
    // Ready for the next request on the same connection.
    void reset();

    State state() const { return state_; }
    // True once a byte of the request itself (not a leading empty line) has come.
    bool started() const { return started_; }
    const Head& head() const { return head_; }
    int refusedStatus() const { return refusedStatus_; }
    const std::string& refusedReason() const { return refusedReason_; }

private:
    void takeLine();
    void requestLine(std::string_view line);
    void headerLine(std::string_view line);
    void finishHead();
    void refuse(int status, std::string reason);
    bool lineTooLong();

    Limits limits_;
    State state_ = State::Reading;
    bool started_ = false;
    bool requestLineRead_ = false;
    std::size_t headerBytes_ = 0;
    std::string line_;
    Head head_;
    int refusedStatus_ = 0;
    std::string refusedReason_;
};

}  // namespace server
