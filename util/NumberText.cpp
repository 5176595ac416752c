#include "util/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(const std::string& text, std::size_t position) {
    while (position < text.size() && isDigit(text[position])) {
        ++position;
    }
    return position;
}

std::size_t skipSign(const std::string& text, std::size_t position) {
    return position < text.size() && (text[position] == '-' || text[position] == '+') ? position + 1
                                                                                      : position;
}

// The end of the longest decimal number at the front of `text` (blanks, sign, digits, fraction,
// exponent), or 0 when there is none. An exponent without digits is not part of it, so that
// "2.5e" reads as 2.5 where a stream would refuse the whole text.
std::size_t endOfLeadingNumber(const std::string& text) {
    std::size_t position = 0;
    while (position < text.size() && isBlank(text[position])) {
        ++position;
    }
    position = skipSign(text, position);
    std::size_t end = skipDigits(text, position);
    std::size_t digits = end - position;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionStart = end + 1;
        end = skipDigits(text, fractionStart);
        digits += end - fractionStart;
    }
    if (digits == 0) {
        return 0;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        const std::size_t exponentDigits = skipSign(text, end + 1);
        const std::size_t exponentEnd = skipDigits(text, exponentDigits);
        if (exponentEnd > exponentDigits) {
            end = exponentEnd;
        }
    }
    return end;
}

}  // namespace

int NumberText::toInt(const std::string& text) {
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    std::size_t position = 0;
    while (position < text.size() && isBlank(text[position])) {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '-' || text[position] == '+')) {
        negative = text[position] == '-';
        ++position;
    }
    // Accumulating as a negative number reaches the int minimum without overflowing first.
    std::int64_t value = 0;
    for (; position < text.size() && isDigit(text[position]); ++position) {
        value = value * 10 - (text[position] - '0');
        if (value < kMin) {
            return negative ? static_cast<int>(kMin) : static_cast<int>(kMax);
        }
    }
    if (negative) {
        return static_cast<int>(value);
    }
    return value < -kMax ? static_cast<int>(kMax) : static_cast<int>(-value);
}

double NumberText::toDouble(const std::string& text) {
    std::istringstream in(text.substr(0, endOfLeadingNumber(text)));
    in.imbue(std::locale::classic());
    double value = 0;
    // On overflow the stream stores the largest finite value of the right sign and reports a
    // failure, which is exactly the saturation wanted; a text without a number leaves 0.
    in >> value;
    return value;
}

float NumberText::toFloat(const std::string& text) {
    constexpr double kLimit = std::numeric_limits<float>::max();
    double value = toDouble(text);
    if (value > kLimit) {
        return std::numeric_limits<float>::max();
    }
    if (value < -kLimit) {
        return std::numeric_limits<float>::lowest();
    }
    return static_cast<float>(value);
}

int NumberText::truncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

std::string NumberText::fromInt(int value) {
    return std::to_string(value);
}

// As a stream writes a float by default (six significant digits, %g), without a stream: a
// wave download writes one for every row it stages.
std::string NumberText::fromFloat(float value) {
    // Whole numbers of up to six digits come out as the integer's digits; most values are such,
    // and the integer is written far faster. Negative zero keeps its sign the long way.
    constexpr float kSixDigits = 1e6f;
    if (value > -kSixDigits && value < kSixDigits && value != 0.0f &&
        value == static_cast<float>(static_cast<int>(value))) {
        return std::to_string(static_cast<int>(value));
    }
    std::array<char, 32> text{};
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 6);
    return error == std::errc() ? std::string(text.data(), end) : std::string();
}

std::string NumberText::fromFixed(double value, int decimals) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}
