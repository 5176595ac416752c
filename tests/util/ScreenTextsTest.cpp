/*
 * Checks that the traditional title and share invitation equal the simplified ones converted
 * character by character. A character missing from the table is kept as it is, so new wording may
 * need new entries.
 */
#include "util/ScreenTexts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace {

// The simplified characters of the share text whose traditional form differs.
const std::map<std::string_view, std::string_view> kTraditionalForms = {
    {"炉", "爐"}, {"极", "極"}, {"战", "戰"}, {"游", "遊"},
    {"戏", "戲"}, {"来", "來"}, {"试", "試"}};

// Must be given the first byte of a character: 0xE7, which begins 炉, is below 0xF0 and gives 3.
std::size_t utf8Length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
}

std::string toTraditional(std::string_view simplified) {
    std::string out;
    for (std::size_t at = 0; at < simplified.size();) {
        // substr stops at the end of the text, so a character cut short there still moves the loop
        // forward.
        std::string_view character =
            simplified.substr(at, utf8Length(static_cast<unsigned char>(simplified[at])));
        auto form = kTraditionalForms.find(character);
        out += form == kTraditionalForms.end() ? character : form->second;
        at += character.size();
    }
    return out;
}

TEST(ScreenTextsTest, TraditionalTextsReadAsTheSimplifiedOnesDo) {
    for (const Translation& text : {ScreenTexts::kGameTitle, ScreenTexts::kShareInvite}) {
        EXPECT_EQ(toTraditional(text.zh), text.tw) << text.en;
    }
}

}  // namespace
