#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// The one UTF-8 check of the tree, for the game's texts and the server's parameters alike.
// Header-only and plain so that the server, which links no engine, may include it too.
class Utf8 {
public:
    // A byte that continues a character rather than starting one.
    static bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

    // Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no
    // surrogates, nothing past U+10FFFF.
    static bool isValid(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            const auto lead = static_cast<unsigned char>(text[i]);
            if (lead < 0x80) {
                ++i;
                continue;
            }
            const std::size_t length = sequenceLength(lead);
            if (length == 0 || i + length > text.size()) {
                return false;
            }
            std::uint32_t code = lead & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if (!isContinuation(next)) {
                    return false;
                }
                code = (code << 6) | (next & 0x3F);
            }
            static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
            if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                return false;
            }
            i += length;
        }
        return true;
    }

private:
    // 2, 3 or 4 for a byte that starts a sequence of that many bytes; 0 for any other.
    static std::size_t sequenceLength(unsigned char lead) {
        if ((lead & 0xE0) == 0xC0) {
            return 2;
        }
        if ((lead & 0xF0) == 0xE0) {
            return 3;
        }
        if ((lead & 0xF8) == 0xF0) {
            return 4;
        }
        return 0;
    }
};

}  // namespace engine
