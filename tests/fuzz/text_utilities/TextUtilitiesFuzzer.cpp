// The number and text helpers on any text: conversions never overflow, splitting and joining
// give the text back, URL encoding is undone by decoding, config lookups find what stands in the
// text, and cuts stay within their length.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"
#include "tests/fuzz/support/FuzzScratch.h"
#include "util/NumberText.h"
#include "util/TolvaCommentUtil.h"
#include "util/Utf8Text.h"

namespace {

// Puts the delimiter between pieces only, so empty pieces count: "a", "" and "b" with "," give
// "a,,b".
std::string joined(const std::vector<std::string>& pieces, const std::string& delimiter) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        text += (i == 0 ? "" : delimiter) + pieces[i];
    }
    return text;
}

bool isUrlSafe(const std::string& encoded) {
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const auto c = static_cast<unsigned char>(encoded[i]);
        // strchr also matches the string's closing zero, so a zero byte would count as plain; the
        // test for c == 0 below rules it out.
        const bool plain = std::isalnum(c) || std::strchr("-._~+", c) != nullptr;
        if (c == '%') {
            // An escape needs three characters from i on. "%4" at the end has two left and fails
            // before the digits are read.
            if (encoded.size() - i < 3 ||
                !std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(encoded[i + 2]))) {
                return false;
            }
            // Together with the loop's own step this passes the whole escape, "%2F" for example.
            i += 2;
        } else if (!plain || c == 0) {
            return false;
        }
    }
    return true;
}

void checkSplitting(const std::string& text, const std::string& delimiter) {
    const std::vector<std::string> pieces = TolvaCommentUtil::splitStr(text, delimiter);
    fuzz::require(!pieces.empty(), "splitting gives at least one piece");
    // With an empty delimiter only the piece count above is required, not that the pieces join
    // back.
    if (!delimiter.empty()) {
        fuzz::require(joined(pieces, delimiter) == text, "split pieces join to the text");
    }
}

void checkConfigLookup(const std::string& key, const std::string& params) {
    const std::string value = TolvaCommentUtil::getConfigParamWithKey(key, params);
    // An empty value may mean a missing key or a key with nothing after it, so it proves nothing
    // either way. For key "a" and value "1", the text must contain "a=1".
    if (!value.empty()) {
        fuzz::require(params.find(key + "=" + value) != std::string::npos,
                      "a config value found stands after its key in the text");
    }
}

void checkUrlCoding(const std::string& text) {
    const std::string encoded = TolvaCommentUtil::UrlEncode(text);
    fuzz::require(isUrlSafe(encoded), "URL encoding leaves only safe characters");
    fuzz::require(TolvaCommentUtil::UrlDecode(encoded) == text, "URL decoding undoes encoding");
    // Raw text may hold broken escapes that the encoder would not write. The result is dropped:
    // the call only has to return.
    TolvaCommentUtil::UrlDecode(text);
}

// Most calls here drop their results and are made to show that no text or number crashes the
// helpers. Only the integer round trip has an answer known beforehand.
void checkNumbers(const std::string& text, int number, double real) {
    NumberText::toInt(text);
    NumberText::toFloat(text);
    NumberText::truncateToInt(NumberText::toDouble(text));
    // Takes any double, including NaN, infinities and values far outside the range of int.
    NumberText::truncateToInt(real);
    NumberText::fromFloat(NumberText::toFloat(text));
    TolvaCommentUtil::isNumber(text);
    fuzz::require(NumberText::toInt(NumberText::fromInt(number)) == number,
                  "an integer written as text reads back");
}

void checkCutting(const std::string& text, std::size_t maxBytes) {
    const std::size_t boundary = Utf8Text::characterBoundaryAtOrBefore(text, maxBytes);
    // The second half lets a text shorter than maxBytes, or one kept whole, give its full size as
    // the boundary.
    fuzz::require(boundary <= maxBytes || boundary == text.size(),
                  "a character boundary lies within the length asked");
    fuzz::require(boundary <= text.size(), "a character boundary lies within the text");
    const std::string cut = Utf8Text::cutToBytes(text, maxBytes);
    fuzz::require(cut.size() <= maxBytes || cut == text, "a cut text fits its length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzScratch::getInstance();
    fuzz::FuzzInput input(data, size);
    // The full 32 bits are used, so negative numbers come up as well: 0xFFFFFFFF becomes -1.
    const int number = static_cast<int>(input.takeUint32());
    const uint64_t bits = static_cast<uint64_t>(input.takeUint32()) << 32 | input.takeUint32();
    double real = 0;
    // Copying the bits reaches every double pattern, which converting an integer would not.
    std::memcpy(&real, &bits, sizeof real);
    const std::size_t maxBytes = input.takeByte();
    const std::string delimiter = input.takeShortText(4);
    const std::string key = input.takeShortText(16);
    // Taken last because it uses up the input. The short pieces before it are at most 4 and 16
    // bytes, which leaves the bulk of a long input to the text.
    const std::string text = input.takeRest();

    checkSplitting(text, delimiter);
    checkConfigLookup(key, text);
    checkUrlCoding(text);
    checkNumbers(text, number, real);
    checkCutting(text, maxBytes);
    return 0;
}
