#pragma once

#include <cstddef>
#include <string>

// Addresses that come from the web API before they reach the system (a browser, a share sheet).
class WebAddress {
public:
    static constexpr std::size_t kMaxBytes = 2048;

    // An absolute "http://" or "https://" address (any case) with a host, of at most kMaxBytes,
    // without blanks or control characters.
    static bool isOpenable(const std::string& address);
};
