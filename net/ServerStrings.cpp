/*
 * Judges server texts byte by byte and changes nothing outside its results. Addresses and query
 * fragments are accepted or refused as a whole, while popup texts are shortened.
 */
#include "net/ServerStrings.h"

#include <cctype>

#include "util/Utf8Text.h"

namespace {

// `prefix` must be lower case, since only `text` is lowered. The cast matters because tolower is
// undefined for negative char values.
bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isKeyCharacter(char c) {
    return isAsciiAlnum(c) || c == '_';
}

bool isValueCharacter(char c) {
    return isAsciiAlnum(c) || c == '.' || c == '_' || c == '~' || c == '%' || c == '+' || c == '-';
}

}  // namespace

bool ServerStrings::isOpenableAddress(const std::string& address) {
    if (address.size() > kMaxAddressBytes) {
        return false;
    }
    std::size_t hostStart = 0;
    if (startsWithIgnoringCase(address, "https://")) {
        hostStart = 8;
    } else if (startsWithIgnoringCase(address, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (hostStart >= address.size() || address[hostStart] == '/') {
        return false;
    }
    for (char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 letters are allowed.
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

std::string ServerStrings::openableAddressOrEmpty(const std::string& address) {
    return isOpenableAddress(address) ? address : std::string();
}

bool ServerStrings::isQueryFragment(const std::string& fragment) {
    std::size_t at = 0;
    while (at < fragment.size()) {
        if (fragment[at] != '&') {
            return false;
        }
        const std::size_t keyStart = ++at;
        while (at < fragment.size() && isKeyCharacter(fragment[at])) {
            ++at;
        }
        // "&a=1&b=" passes because a value may be empty; "a=1" and "&=1" fail.
        if (at == keyStart || at >= fragment.size() || fragment[at] != '=') {
            return false;
        }
        ++at;
        // Stops at the first other character, which the next round accepts only if it is '&'.
        while (at < fragment.size() && isValueCharacter(fragment[at])) {
            ++at;
        }
    }
    return true;
}

std::string ServerStrings::popupText(const std::string& text) {
    return Utf8Text::cutToBytes(text, kMaxPopupTextBytes);
}
