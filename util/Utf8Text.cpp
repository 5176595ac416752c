#include "util/Utf8Text.h"

#include <cstring>

#include "engine/core/Utf8.h"

namespace {

bool isContinuationByte(char byte) {
    return engine::Utf8::isContinuation(static_cast<unsigned char>(byte));
}

// A character takes four bytes at most, so a cut never has to go back further than three.
constexpr std::size_t kLongestContinuation = 3;

}  // namespace

std::size_t Utf8Text::characterBoundaryAtOrBefore(const std::string& text, std::size_t maxBytes) {
    if (maxBytes >= text.size()) {
        return text.size();
    }
    std::size_t cut = maxBytes;
    // Text that is not UTF-8 at all is cut where asked rather than emptied.
    for (std::size_t back = 0; back < kLongestContinuation && cut > 0; ++back) {
        if (!isContinuationByte(text[cut])) {
            return cut;
        }
        --cut;
    }
    return isContinuationByte(text[cut]) ? maxBytes : cut;
}

std::string Utf8Text::cutToBytes(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    const std::size_t ellipsisBytes = std::strlen(kEllipsis);
    if (maxBytes < ellipsisBytes) {
        return text.substr(0, characterBoundaryAtOrBefore(text, maxBytes));
    }
    return text.substr(0, characterBoundaryAtOrBefore(text, maxBytes - ellipsisBytes)) + kEllipsis;
}
