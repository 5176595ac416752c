#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Utf8Test, AcceptsWellFormedTextAndRefusesEveryMalformedSequence) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xC3\xA9", true},                  // U+00E9
        {"\xE5\xAE\x88\xE6\x9C\x9B", true},  // two Chinese characters
        {"\xF0\x9F\x8F\xB0", true},          // U+1F3F0
        {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF, the last
        {"\x80", false},                     // a continuation with no lead
        {"\xC3", false},                     // cut short
        {"\xE5\xAE", false},                 // cut short
        {"\xC3\x41", false},                 // lead without continuation
        {"\xC0\xAF", false},                 // overlong '/'
        {"\xE0\x80\xAF", false},             // overlong '/'
        {"\xED\xA0\x80", false},             // a surrogate
        {"\xF4\x90\x80\x80", false},         // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},     // five-byte form
        {"\xFF", false},
        {std::string("a\0b", 3), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::isValid(c.text), c.valid) << testing::PrintToString(c.text);
    }
}

TEST(Utf8Test, OnlyBytesOfTheFormTenXxxxxxContinueACharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(Utf8::isContinuation(static_cast<unsigned char>(byte)),
                  byte >= 0x80 && byte < 0xC0)
            << byte;
    }
}

}  // namespace
}  // namespace engine
