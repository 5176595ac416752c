#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Bytes written as '%' and two hex digits, the one codec of the tree: the settings file, the
// replay files, the web client's queries and the server's query strings. Header-only and plain
// so that the server, which links no engine, may include it too.
class PercentCodec {
public:
    // What a '%' that two hex digits do not follow means when decoding.
    enum class Malformed { Kept, Refused };
    // Whether '+' stands for a space (query strings) or for itself.
    enum class Plus { Space, Itself };

    // Upper-case digit of the low four bits of `value`.
    static char hexDigit(unsigned value) { return "0123456789ABCDEF"[value & 0x0F]; }
    // 0..15 for a hex digit of either case, -1 for any other character.
    static int hexValue(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    // `text` with every byte that `escaped(byte)` is true of written as "%XY".
    template <typename Escaped>
    static std::string encode(std::string_view text, Escaped escaped) {
        std::string encoded;
        encoded.reserve(text.size());
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (escaped(byte)) {
                encoded += '%';
                encoded += hexDigit(byte >> 4);
                encoded += hexDigit(byte);
            } else {
                encoded += c;
            }
        }
        return encoded;
    }

    // `text` with every "%XY" turned back into its byte; null when a malformed '%' is refused.
    static std::optional<std::string> decode(std::string_view text, Malformed malformed,
                                             Plus plus = Plus::Itself) {
        std::string decoded;
        decoded.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '%') {
                const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
                const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
                if (high >= 0 && low >= 0) {
                    decoded += static_cast<char>(high * 16 + low);
                    i += 2;
                    continue;
                }
                if (malformed == Malformed::Refused) {
                    return std::nullopt;
                }
            }
            decoded += c == '+' && plus == Plus::Space ? ' ' : c;
        }
        return decoded;
    }
};

}  // namespace engine
