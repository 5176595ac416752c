/*
 * Checks a web address and starts the opener program on it as a child process, without waiting for
 * it. openURL passes the address through isOpenableAddress, spawns the program and remembers its
 * pid. Finished children are collected at the next openURL and on destruction, while
 * waitForOpeners blocks until all of them have ended.
 */
#include "host/desktop/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/Log.h"

// POSIX leaves the declaration of environ to the program.
extern char** environ;

namespace host {
namespace {

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    // The length test must come first, since std::equal reads prefix.size() characters of text.
    // tolower is undefined for negative values, hence the casts.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters.
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

bool isAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool consistsOf(const std::string& text, bool (*allowed)(char)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), allowed);
}

// A host name or IPv4 address: letters, digits, hyphens and dots.
bool isNameOrIpv4(const std::string& host) {
    return consistsOf(host, [](char c) { return isAsciiLetterOrDigit(c) || c == '-' || c == '.'; });
}

// "[...]" around hex digits, colons and the dots of an embedded IPv4 address.
bool isBracketedIpv6(const std::string& host) {
    return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
           consistsOf(host.substr(1, host.size() - 2),
                      [](char c) { return isHexDigit(c) || c == ':' || c == '.'; });
}

bool isPort(const std::string& port) {
    // The order matters: at most five digits reach stoi, so it can neither throw nor overflow.
    // "99999" is parsed and then refused for being above 65535.
    return port.size() <= 5 && consistsOf(port, [](char c) { return c >= '0' && c <= '9'; }) &&
           std::stoi(port) <= 65535;
}

// "host" or "host:port", without the user part.
bool isHostAndPort(const std::string& hostAndPort) {
    std::size_t colon = hostAndPort.rfind(':');
    // A colon with a "]" after it belongs to the IPv6 address. "[::1]" therefore has no port,
    // while "[::1]:8080" splits into "[::1]" and "8080".
    bool hasPort = colon != std::string::npos && hostAndPort.find(']', colon) == std::string::npos;
    std::string host = hasPort ? hostAndPort.substr(0, colon) : hostAndPort;
    if (hasPort && !isPort(hostAndPort.substr(colon + 1))) {
        return false;
    }
    return isNameOrIpv4(host) || isBracketedIpv6(host);
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    reapFinishedOpeners();
}

bool DesktopUrlOpener::isOpenableAddress(const std::string& url) {
    std::size_t rest = 0;
    if (startsWithIgnoringCase(url, "https://")) {
        rest = 8;
    } else if (startsWithIgnoringCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    std::size_t hostEnd = url.find_first_of("/?#", rest);
    std::string authority =
        url.substr(rest, hostEnd == std::string::npos ? std::string::npos : hostEnd - rest);
    std::size_t at = authority.rfind('@');
    std::string hostAndPort = at == std::string::npos ? authority : authority.substr(at + 1);
    return isHostAndPort(hostAndPort) && !hasControlCharacter(url);
}

bool DesktopUrlOpener::openURL(const std::string& url) {
    reapFinishedOpeners();
    if (!isOpenableAddress(url)) {
        engine::log("DesktopUrlOpener: refused \"%s\": not an absolute http or https address",
                    url.c_str());
        return false;
    }
    // argv takes pointers to non-const characters, so both strings are copied into writable
    // buffers, each with its own terminating zero.
    std::vector<char> program(program_.begin(), program_.end());
    program.push_back('\0');
    std::vector<char> address(url.begin(), url.end());
    address.push_back('\0');
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = -1;
    // Looks the program up on PATH and passes on this process's environment. Failure comes back as
    // the return value, not through errno.
    int error = posix_spawnp(&pid, program.data(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::log("DesktopUrlOpener: %s cannot be started: %s", program_.c_str(),
                    std::strerror(error));
        return false;
    }
    // Kept so that the child can be waited for; otherwise it would stay a zombie after it ends.
    openers_.push_back(pid);
    return true;
}

void DesktopUrlOpener::reapFinishedOpeners() {
    std::erase_if(openers_, [](pid_t pid) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs. Its pid (ended) and -1 (no
        // longer a child to wait for) both drop the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

void DesktopUrlOpener::waitForOpeners() {
    for (pid_t pid : openers_) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    openers_.clear();
}

}  // namespace host
