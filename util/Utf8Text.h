#pragma once

#include <cstddef>
#include <string>

// Lengths of UTF-8 text in bytes, kept whole: a cut never splits a character.
class Utf8Text {
public:
    static constexpr const char* kEllipsis = "\u2026";

    // The text itself when it fits in `maxBytes`; otherwise its longest start that leaves room
    // for an ellipsis, with the ellipsis after it, `maxBytes` at most in all.
    static std::string cutToBytes(const std::string& text, std::size_t maxBytes);
    // The largest length of at most `maxBytes` that ends between two characters of `text`.
    static std::size_t characterBoundaryAtOrBefore(const std::string& text, std::size_t maxBytes);
};
