/*
 * Checks how a text is picked by language code and how values are put into its marks. Both tests
 * go through pickFor, one varying the language and the other the pattern.
 */
#include "util/LanguageText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr Translation kGreeting{.zh = "你好{}", .tw = "妳好{}", .en = "Hello {}"};

TEST(LanguageTextTest, EachLanguageCodeShowsItsOwnText) {
    struct Case {
        const char* language;
        std::string text;
    };
    const Case cases[] = {
        {"en", "Hello Ann"},
        {"tw", "妳好Ann"},
        {"zh", "你好Ann"},
        // A language the game does not speak reads the simplified-Chinese text.
        {"fr", "你好Ann"},
        {"", "你好Ann"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageText::pickFor(c.language, kGreeting, {"Ann"}), c.text) << c.language;
    }
}

TEST(LanguageTextTest, ValuesFillTheMarksInOrderOrByNumber) {
    struct Case {
        std::string_view pattern;
        std::vector<std::string_view> values;
        std::string text;
    };
    // Numbers in marks count from 0, so "{1} levels in {0}" with Hearthward and 7 puts the 7
    // first. A value that no mark asks for is dropped.
    const Case cases[] = {
        {"{} of {}", {"3", "12"}, "3 of 12"},
        {"{1} levels in {0}", {"Hearthward", "7"}, "7 levels in Hearthward"},
        {"{1} in {0}, {2}%", {"Hearthward", "7", "69.99"}, "7 in Hearthward, 69.99%"},
        // Marks without a value, and braces that are no mark, stay as they are.
        {"{} and {}", {"one"}, "one and {}"},
        {"{9} {x} {", {"one"}, "{9} {x} {"},
        {"no marks", {"unused"}, "no marks"},
    };
    for (const Case& c : cases) {
        // The same pattern stands in for all three languages, so the language code cannot affect
        // the result.
        const Translation text{.zh = c.pattern, .tw = c.pattern, .en = c.pattern};
        EXPECT_EQ(LanguageText::pickFor("en", text, c.values), c.text) << c.pattern;
    }
}

}  // namespace
