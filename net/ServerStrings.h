#pragma once

#include <cstddef>
#include <string>

// Checks for texts that come from the web API before they reach the system or the screen. A
// server can be wrong or taken over; what it sends must not open local files or scripts, send
// arbitrary parameters in our name, or fill a popup with megabytes.
class ServerStrings {
public:
    static constexpr std::size_t kMaxAddressBytes = 2048;
    static constexpr std::size_t kMaxPopupTextBytes = 512;

    // An absolute http or https address of at most 2 KB, without blanks or control characters.
    static bool isOpenableAddress(const std::string& address);
    // The address when it may be opened, otherwise empty.
    static std::string openableAddressOrEmpty(const std::string& address);
    // A query fragment of "&key=value" pairs: keys of letters, digits and '_', values of
    // unreserved or percent-encoded characters and '+'; empty is one too.
    static bool isQueryFragment(const std::string& fragment);
    // Cut to at most 512 bytes on a character boundary.
    static std::string popupText(const std::string& text);
};
