/*
 * Writes and reads the text form of a sync position, such as "ab12-7" for store ab12 at revision
 * 7. Malformed text is refused, while a well-formed token of another store reads as 0.
 */
#include "server/SyncToken.h"

#include <charconv>

#include "server/RequestError.h"

namespace server {
namespace {

bool isStoreIdText(const std::string& text) {
    if (text.empty() || text.size() > 32) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string SyncToken::format(const std::string& storeId, std::int64_t revision) {
    return storeId + "-" + std::to_string(revision);
}

std::int64_t SyncToken::revisionIn(const std::string& token, const std::string& storeId) {
    if (token.empty()) {
        return 0;
    }
    const auto dash = token.find('-');
    const std::string id = token.substr(0, dash);
    // Stays -1 when there is no dash or the number is malformed, and the check below then throws.
    std::int64_t revision = -1;
    if (dash != std::string::npos) {
        const char* first = token.data() + dash + 1;
        const char* last = token.data() + token.size();
        auto [end, error] = std::from_chars(first, last, revision);
        // The whole rest must be a number of at most 18 characters, so "7x" and an empty rest
        // fail.
        if (error != std::errc() || end != last || first == last || last - first > 18) {
            revision = -1;
        }
    }
    if (!isStoreIdText(id) || revision < 0) {
        throw RequestError(400, "updatetime is not a time stamp this server handed out");
    }
    return id == storeId ? revision : 0;
}

}  // namespace server
