#include "util/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8TextTest, CutsNeverSplitACharacter) {
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::size_t boundary;
    };
    const std::string euro = "\xE2\x82\xAC";      // three bytes
    const std::string clef = "\xF0\x9D\x84\x9E";  // four bytes
    const std::string notUtf8(6, static_cast<char>(0x80));
    const Case cases[] = {
        {"abc", 5, 3},
        {"abc", 2, 2},
        {"a" + euro, 2, 1},
        {"a" + euro, 3, 1},
        {"a" + euro, 4, 4},
        {"a" + clef + "b", 4, 1},
        {"a" + clef + "b", 5, 5},
        {euro, 0, 0},
        {euro, 2, 0},
        // Bytes that are not UTF-8 at all are cut where asked rather than emptied.
        {notUtf8, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " at " + std::to_string(c.maxBytes));
        EXPECT_EQ(Utf8Text::characterBoundaryAtOrBefore(c.text, c.maxBytes), c.boundary);
    }
}

TEST(Utf8TextTest, ALongTextEndsInAnEllipsisWithinTheLimit) {
    const std::string euro = "\xE2\x82\xAC";
    EXPECT_EQ(Utf8Text::cutToBytes("short", 5), "short");
    EXPECT_EQ(Utf8Text::cutToBytes("longer", 5), "lo\u2026");
    EXPECT_EQ(Utf8Text::cutToBytes("a" + euro + euro, 6), "a\u2026");
    // No room for the ellipsis: only the cut.
    EXPECT_EQ(Utf8Text::cutToBytes("abcd", 2), "ab");
}

}  // namespace
