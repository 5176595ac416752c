/*
 * Decides whether an address may be opened: it checks length and characters first, then the
 * scheme, and last that a host follows.
 */
#include "util/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace {

// `prefix` must be in lower case, since only the text's characters are lowered.
bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

bool isBlankOrControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
}

// Zero means neither scheme matched.
std::size_t schemeLength(const std::string& address) {
    if (startsWithIgnoringCase(address, "https://")) {
        return 8;
    }
    return startsWithIgnoringCase(address, "http://") ? 7 : 0;
}

}  // namespace

bool WebAddress::isOpenable(const std::string& address) {
    if (address.size() > kMaxBytes ||
        std::any_of(address.begin(), address.end(), isBlankOrControl)) {
        return false;
    }
    const std::size_t scheme = schemeLength(address);
    if (scheme == 0) {
        return false;
    }
    const std::size_t hostEnd = address.find_first_of("/?#", scheme);
    const std::size_t hostLength =
        (hostEnd == std::string::npos ? address.size() : hostEnd) - scheme;
    return hostLength > 0;
}
