/*
 * Checks percent encoding and decoding against fixed texts, then against each other over all byte
 * values. The caller's predicate picks the bytes to escape, and two options settle how decoding
 * treats malformed escapes and plus signs.
 */
#include "engine/core/PercentCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

using Malformed = PercentCodec::Malformed;
using Plus = PercentCodec::Plus;

TEST(PercentCodecTest, EncodesExactlyTheBytesAskedForInUpperCaseHex) {
    const auto notLetter = [](unsigned char c) { return c < 'a' || c > 'z'; };
    EXPECT_EQ(PercentCodec::encode("ab c%\n\xff", notLetter), "ab%20c%25%0A%FF");
    // The explicit length keeps the zero byte, where a plain literal would end.
    EXPECT_EQ(PercentCodec::encode(std::string("a\0b", 3), notLetter), "a%00b");
    EXPECT_EQ(PercentCodec::encode("", notLetter), "");
}

TEST(PercentCodecTest, DecodesEitherCaseAndTreatsMalformedEscapesAndPlusAsAsked) {
    struct Case {
        const char* text;
        Malformed malformed;
        Plus plus;
        std::optional<std::string> decoded;
    };
    // In "%4%41" the first escape lacks a second hex digit, so its percent sign stays and reading
    // resumes at the 4; "%41" then gives A. In "a+b%2B" only the literal plus becomes a space.
    const Case cases[] = {
        {"a%20b%2f%2F", Malformed::Refused, Plus::Itself, "a b//"},
        {"%00", Malformed::Refused, Plus::Itself, std::string(1, '\0')},
        {"a+b", Malformed::Refused, Plus::Itself, "a+b"},
        {"a+b%2B", Malformed::Kept, Plus::Space, "a b+"},
        {"100%", Malformed::Kept, Plus::Itself, "100%"},
        {"%4%41", Malformed::Kept, Plus::Itself, "%4A"},
        {"%g1", Malformed::Kept, Plus::Itself, "%g1"},
        {"100%", Malformed::Refused, Plus::Itself, std::nullopt},
        {"%4", Malformed::Refused, Plus::Space, std::nullopt},
        {"%zz", Malformed::Refused, Plus::Itself, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentCodec::decode(c.text, c.malformed, c.plus), c.decoded) << c.text;
    }
}

TEST(PercentCodecTest, DecodingUndoesEncodingForEveryByte) {
    std::string all;
    // An int counter can reach 256 and end the loop; an unsigned char would wrap to 0.
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    const auto everything = [](unsigned char) { return true; };
    EXPECT_EQ(PercentCodec::decode(PercentCodec::encode(all, everything), Malformed::Refused), all);
}

}  // namespace
}  // namespace engine
