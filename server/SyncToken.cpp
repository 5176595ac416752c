/*
 * Turns a client's sync position into text and reads that text back. parse() settles the kind of
 * token by elimination: empty text, then a content name, then a store id followed by one number or
 * by four. Form is checked before ownership, so a malformed token is refused with a 400 even under
 * a foreign store id, while a well-formed foreign one gives the empty position. format() and
 * cursorIn() must keep the four numbers of a cursor in the same order.
 */
#include "server/SyncToken.h"

#include <array>
#include <charconv>

#include "server/ContentDigest.h"
#include "server/RequestError.h"

namespace server {
namespace {

// Eighteen nines stay below the int64 maximum of about 9.2e18, so a number of accepted length
// cannot overflow.
constexpr std::size_t kMaxNumberDigits = 18;

// Lower-case hex, 1 to 32 characters. A store id outside this range would make format() hand out
// tokens that parse() refuses.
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

// A whole number of at most 18 digits, nothing before or after it; -1 when it is not one.
std::int64_t wholeNumber(const char* first, const char* last) {
    std::int64_t value = -1;
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last ||
        static_cast<std::size_t>(last - first) > kMaxNumberDigits || value < 0) {
        return -1;
    }
    return value;
}

[[noreturn]] void refuse() {
    throw RequestError(400, "updatetime is not a time stamp this server handed out");
}

// The four dot-separated numbers of a cursor, or nothing when the text is not one.
std::optional<SyncToken::WaveCursor> cursorIn(const char* first, const char* last) {
    std::array<std::int64_t, 4> numbers{};
    std::size_t count = 0;
    const char* start = first;
    for (const char* at = first;; ++at) {
        if (at == last || *at == '.') {
            if (count == numbers.size()) {
                return std::nullopt;
            }
            // An empty piece counts as no number, so "5.9..3" and a trailing dot are refused.
            numbers[count] = wholeNumber(start, at);
            if (numbers[count++] < 0) {
                return std::nullopt;
            }
            if (at == last) {
                break;
            }
            start = at + 1;
        }
    }
    if (count != numbers.size()) {
        return std::nullopt;
    }
    SyncToken::WaveCursor cursor{numbers[0], numbers[1], numbers[2], numbers[3]};
    // A cursor only ever runs from its start to its pinned revision.
    if (cursor.since > cursor.pinned || cursor.afterRevision > cursor.pinned) {
        return std::nullopt;
    }
    return cursor;
}

}  // namespace

std::string SyncToken::format(const std::string& storeId, std::int64_t revision) {
    return storeId + "-" + std::to_string(revision);
}

std::string SyncToken::format(const std::string& storeId, const WaveCursor& cursor) {
    return storeId + "-" + std::to_string(cursor.since) + "." + std::to_string(cursor.pinned) +
           "." + std::to_string(cursor.afterRevision) + "." + std::to_string(cursor.afterId);
}

SyncToken::Parsed SyncToken::parse(const std::string& token, const std::string& storeId) {
    if (token.empty()) {
        return {};
    }
    // Has to come before the store id check: a content name has a dash too, and the letters before
    // it are not all hex digits, so it would be refused there.
    if (ContentDigest::isToken(token)) {
        Parsed named;
        named.content = token;
        return named;
    }
    const auto dash = token.find('-');
    if (dash == std::string::npos || !isStoreIdText(token.substr(0, dash))) {
        refuse();
    }
    const char* first = token.data() + dash + 1;
    const char* last = token.data() + token.size();
    Parsed parsed;
    if (token.find('.', dash) == std::string::npos) {
        parsed.revision = wholeNumber(first, last);
        if (parsed.revision < 0) {
            refuse();
        }
    } else {
        parsed.cursor = cursorIn(first, last);
        if (!parsed.cursor) {
            refuse();
        }
        parsed.revision = parsed.cursor->since;
    }
    if (token.compare(0, dash, storeId) != 0) {
        return {};
    }
    return parsed;
}

// Gives 0 for a content name as well as for an empty or foreign token, and throws where parse()
// does.
std::int64_t SyncToken::revisionIn(const std::string& token, const std::string& storeId) {
    return parse(token, storeId).revision;
}

}  // namespace server
