/*
 * Builds quoted entity tags and decides whether an If-None-Match value names a given one. The list
 * is scanned from left to right on views of the caller's text, so nothing is copied. Both sides
 * lose their weak mark before they are compared, quotes included.
 */
#include "server/EntityTag.h"

namespace server {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view withoutWeakMark(std::string_view tag) {
    return tag.substr(0, 2) == "W/" ? tag.substr(2) : tag;
}

}  // namespace

std::string EntityTag::quoted(std::string_view opaque) {
    std::string tag;
    tag.reserve(opaque.size() + 2);
    tag += '"';
    tag += opaque;
    tag += '"';
    return tag;
}

bool EntityTag::listNames(std::string_view ifNoneMatch, std::string_view tag) {
    const std::string_view wanted = withoutWeakMark(tag);
    std::string_view rest = trimmed(ifNoneMatch);
    if (rest == "*") {
        return true;
    }
    bool named = false;
    while (!rest.empty()) {
        if (rest.front() == ',' || isBlank(rest.front())) {
            rest.remove_prefix(1);
            continue;
        }
        // For W/"a", "b" the first pass has open 2 and close 4, so the three characters "a" with
        // their quotes are compared and the scan goes on behind them.
        const std::size_t open = rest.substr(0, 2) == "W/" ? 2 : 0;
        if (rest.size() <= open || rest[open] != '"') {
            return false;
        }
        const std::size_t close = rest.find('"', open + 1);
        if (close == std::string_view::npos) {
            return false;
        }
        // A match does not end the scan: a malformed entry further on still makes the whole value
        // name nothing.
        named = named || rest.substr(open, close - open + 1) == wanted;
        rest.remove_prefix(close + 1);
        const std::string_view after = trimmed(rest);
        // Two tags need a comma between them, so "a" "b" is refused.
        if (!after.empty() && after.front() != ',') {
            return false;
        }
        rest = after;
    }
    return named;
}

}  // namespace server
