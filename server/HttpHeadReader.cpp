/*
 * Parses an HTTP/1.x request head step by step from chunks of any size. The feed loop collects
 * bytes in line_ up to a line feed; takeLine then strips the CR and routes the line: the first
 * non-empty one to requestLine, later ones to headerLine, and the empty one after them to
 * finishHead, which judges the stored fields together. A fault goes through refuse, which leaves
 * the Reading state and so ends the loop. After Complete or Refused, feed takes nothing more until
 * reset.
 */
#include "server/HttpHeadReader.h"

#include <algorithm>
#include <charconv>

namespace server {
namespace {

// The request line holds the method and version besides the target.
constexpr std::size_t kRequestLineSlack = 32;

bool isTokenChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
        return true;
    }
    // The view leaves out the literal's closing NUL, so a NUL byte is not a token character.
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Bytes from 0x80 up pass, and so does an empty target, which requestLine therefore checks for
// itself.
bool isVisibleTarget(std::string_view target) {
    return std::all_of(target.begin(), target.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7f;
    });
}

bool hasControlCharacter(std::string_view value) {
    return std::any_of(value.begin(), value.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t') || u == 0x7f;
    });
}

std::string_view trimmed(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
        value.remove_prefix(1);
    }
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
        value.remove_suffix(1);
    }
    return value;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return out;
}

// The comma-separated options of a Connection header, lower-cased.
bool listsOption(std::string_view value, std::string_view option) {
    // For "Keep-Alive, close" the comma at 10 ends the first piece, and the second runs from 11 to
    // the end at 17, giving "close" once trimmed. The last piece sets start to size + 1, which
    // ends the loop.
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find(',', start);
        if (end == std::string_view::npos) {
            end = value.size();
        }
        if (lowered(trimmed(value.substr(start, end - start))) == option) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

HttpHeadReader::HttpHeadReader(Limits limits) : limits_(limits) {}

void HttpHeadReader::reset() {
    state_ = State::Reading;
    started_ = false;
    requestLineRead_ = false;
    headerBytes_ = 0;
    line_.clear();
    head_ = Head();
    refusedStatus_ = 0;
    refusedReason_.clear();
}

std::size_t HttpHeadReader::feed(std::string_view bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size() && state_ == State::Reading) {
        const char c = bytes[taken++];
        if (c == '\n') {
            takeLine();
            continue;
        }
        line_ += c;
        // A CR does not count, so a blank CR LF ahead of the request leaves started_ false.
        started_ = started_ || c != '\r';
        if (requestLineRead_) {
            ++headerBytes_;
        }
        if (lineTooLong()) {
            return taken;
        }
    }
    return taken;
}

bool HttpHeadReader::lineTooLong() {
    // A coarse bound while the line is still arriving: with a limit of 2048 it trips at the 2081st
    // byte. The exact check on the target comes in requestLine.
    if (!requestLineRead_ && line_.size() > limits_.maxTargetBytes + kRequestLineSlack) {
        refuse(414, "the address is too long");
        return true;
    }
    if (requestLineRead_ && headerBytes_ > limits_.maxHeaderBytes) {
        refuse(431, "the request headers are too large");
        return true;
    }
    return false;
}

void HttpHeadReader::takeLine() {
    if (line_.empty() || line_.back() != '\r') {
        refuse(400, "a line does not end in CR LF");
        return;
    }
    line_.pop_back();
    // The line feed never enters line_, so it is counted here: "Host: a" with its line end makes 9
    // bytes, 8 from feed and 1 from here. The flag is still false for the request line itself,
    // which keeps that line out of the header budget.
    if (requestLineRead_) {
        ++headerBytes_;
    }
    // The handlers get views into this local string, so whatever they keep in head_ has to be
    // copied.
    const std::string line = std::move(line_);
    line_.clear();
    if (!requestLineRead_) {
        if (!line.empty()) {
            requestLine(line);
        }
        return;
    }
    if (line.empty()) {
        finishHead();
        return;
    }
    headerLine(line);
}

void HttpHeadReader::requestLine(std::string_view line) {
    requestLineRead_ = true;
    const auto firstSpace = line.find(' ');
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 bytes from 4 and the
    // version starts at 7. Fewer or more than two spaces are refused.
    const auto secondSpace =
        firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
    if (secondSpace == std::string_view::npos ||
        line.find(' ', secondSpace + 1) != std::string_view::npos) {
        refuse(400, "the request line is malformed");
        return;
    }
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = line.substr(secondSpace + 1);
    // The method may be any token, known or not. The leading slash rules out "*" and absolute URLs
    // as targets.
    if (!isToken(method) || target.empty() || target.front() != '/' || !isVisibleTarget(target)) {
        refuse(400, "the request line is malformed");
        return;
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        refuse(400, "the HTTP version is not served");
        return;
    }
    // The slack in lineTooLong lets a short method such as GET bring a target somewhat over the
    // limit this far.
    if (target.size() > limits_.maxTargetBytes) {
        refuse(414, "the address is too long");
        return;
    }
    head_.method = std::string(method);
    head_.target = std::string(target);
    head_.minorVersion = version.back() - '0';
}

void HttpHeadReader::headerLine(std::string_view line) {
    // The line is not empty here, since takeLine sends an empty one to finishHead; front() relies
    // on that.
    if (line.front() == ' ' || line.front() == '\t') {
        refuse(400, "folded header lines are not accepted");
        return;
    }
    const auto colon = line.find(':');
    // The token check also refuses an empty name and a blank before the colon. Later colons belong
    // to the value, as in "Host: a:80".
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) {
        refuse(400, "a header line is malformed");
        return;
    }
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (hasControlCharacter(value)) {
        refuse(400, "a header value holds a control character");
        return;
    }
    if (head_.fields.size() >= limits_.maxHeaderCount) {
        refuse(431, "the request headers are too large");
        return;
    }
    // Names are lower-cased because finishHead compares them with lower-case literals; values keep
    // their case.
    head_.fields.emplace_back(lowered(line.substr(0, colon)), std::string(value));
}

void HttpHeadReader::finishHead() {
    std::size_t hosts = 0;
    bool closeAsked = false;
    bool keepAliveAsked = false;
    for (const auto& [name, value] : head_.fields) {
        if (name == "host") {
            ++hosts;
        } else if (name == "content-length") {
            std::size_t length = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            // The whole value must be consumed: "5, 5" stops at the comma, "-1" does not parse as
            // unsigned, and a number too large for size_t sets error. A second Content-Length is
            // refused even if it repeats the same number.
            if (head_.contentLength || value.empty() || error != std::errc() ||
                end != value.data() + value.size()) {
                refuse(400, "the body's length is not one plain number");
                return;
            }
            head_.contentLength = length;
        } else if (name == "transfer-encoding") {
            head_.chunked = true;
        } else if (name == "connection") {
            closeAsked = closeAsked || listsOption(value, "close");
            keepAliveAsked = keepAliveAsked || listsOption(value, "keep-alive");
        }
    }
    // HTTP/1.0 may leave the host out; HTTP/1.1 must give exactly one.
    if (hosts > 1 || (hosts == 0 && head_.minorVersion == 1)) {
        refuse(400, "a request names one host");
        return;
    }
    if (head_.chunked && head_.contentLength) {
        refuse(400, "the body's length is not one plain number");
        return;
    }
    // HTTP/1.1 connections persist unless close is asked for, HTTP/1.0 ones only when keep-alive
    // is.
    head_.keepAlive = head_.minorVersion == 1 ? !closeAsked : keepAliveAsked;
    state_ = State::Complete;
}

void HttpHeadReader::refuse(int status, std::string reason) {
    state_ = State::Refused;
    refusedStatus_ = status;
    refusedReason_ = std::move(reason);
}

}  // namespace server
