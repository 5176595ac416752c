/*
 * Checks the reading and writing of sprite sheet property lists, with texts held in memory and no
 * files involved. parse turns a text into an optional SheetDescription and explains a refusal
 * through `why`; write goes the other way, and several tests feed its output back to parse. Two
 * kinds of bad number are kept apart: one that is not finite as a float costs a single frame or
 * the sheet size, while one that cannot be read as a number refuses the whole sheet.
 */
#include "engine/assets/SpriteSheetPlist.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "tests/engine/assets/LogCapture.h"

namespace engine {
namespace {

// As sheet packers write them: indented, with a doctype and keys in any order.
const char* const kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
    <dict>
        <key>frames</key>
        <dict>
            <key>home_pause.png</key>
            <dict>
                <key>frame</key>
                <string>{{2,4},{60,30}}</string>
                <key>offset</key>
                <string>{-1.5,2}</string>
                <key>rotated</key>
                <true/>
                <key>sourceColorRect</key>
                <string>{{0,0},{60,30}}</string>
                <key>sourceSize</key>
                <string>{64,34}</string>
            </dict>
            <key>home_pause_on.png</key>
            <dict>
                <key>rotated</key>
                <false/>
                <key>frame</key>
                <string>{{ 70 , 4 }, { 20 , 10 }}</string>
            </dict>
        </dict>
        <key>metadata</key>
        <dict>
            <key>format</key>
            <integer>2</integer>
            <key>size</key>
            <string>{128,64}</string>
            <key>textureFileName</key>
            <string>home.pvr.ccz</string>
        </dict>
    </dict>
</plist>
)";

TEST(SpriteSheetPlistTest, ReadsFramesAndMetadata) {
    std::string why;
    auto sheet = SpriteSheetPlist::parse(kSheet, &why);
    ASSERT_TRUE(sheet) << why;
    EXPECT_EQ(sheet->textureFileName, "home.pvr.ccz");
    EXPECT_EQ(sheet->size, Size(128, 64));
    // Frames are checked by index, so the order in the file has to survive parsing.
    ASSERT_EQ(sheet->frames.size(), 2u);

    const SheetFrameDescription& pause = sheet->frames[0];
    EXPECT_EQ(pause.name, "home_pause.png");
    EXPECT_EQ(pause.rect, Rect(2, 4, 60, 30));
    EXPECT_TRUE(pause.rotated);
    EXPECT_EQ(pause.offset, Vec2(-1.5f, 2));
    EXPECT_EQ(pause.sourceSize, Size(64, 34));

    // This entry puts `rotated` before `frame`, spaces out its numbers and leaves out `offset`, so
    // it covers key order, whitespace and the zero default together.
    const SheetFrameDescription& pressed = sheet->frames[1];
    EXPECT_EQ(pressed.rect, Rect(70, 4, 20, 10));
    EXPECT_FALSE(pressed.rotated);
    EXPECT_EQ(pressed.offset, Vec2());
    EXPECT_EQ(pressed.sourceSize, Size(20, 10));  // missing: the frame's own size
}

TEST(SpriteSheetPlistTest, WrittenSheetsReadBackTheSame) {
    SheetDescription sheet;
    // The "%s" has to come through as plain text, as it would not if the name were used as a
    // format string.
    sheet.textureFileName = "battle_%s.pvr.ccz";
    sheet.size = Size(512, 256);
    // The characters & < > have to be escaped on writing and restored on reading. Fractions such
    // as 10.5 and 0.25 are exact in binary, so the comparison at the end can demand equality.
    sheet.frames = {{"a & <b>.png", Rect(0, 0, 10.5f, 20), false, Vec2(0.25f, -3), Size(12, 22)},
                    {"c.png", Rect(11, 0, 30, 40), true, Vec2(), Size(30, 40)}};
    std::string why;
    auto read = SpriteSheetPlist::parse(SpriteSheetPlist::write(sheet), &why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(*read, sheet);
}

// A decimal comma in the process locale must not leak into the file or its reading.
struct CommaPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(SpriteSheetPlistTest, NumbersIgnoreTheProcessLocale) {
    // The locale takes ownership of the facet and deletes it with its last reference. C++ streams
    // created from here on use the comma unless they are given another locale.
    std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
    SheetDescription sheet;
    sheet.textureFileName = "t.png";
    sheet.frames = {{"f.png", Rect(1.5f, 2, 3, 4), false, Vec2(0.5f, 0), Size(3, 4)}};
    std::string text = SpriteSheetPlist::write(sheet);
    auto read = SpriteSheetPlist::parse(text);
    // Restored before the checks, so that a failing one neither prints its numbers with commas nor
    // leaves the comma in place for later tests.
    std::locale::global(previous);

    // With a decimal comma, 1.5 and 2 would come out as "1,5,2", which can no longer be split into
    // two numbers.
    EXPECT_NE(text.find("{{1.5,2},{3,4}}"), std::string::npos) << text;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->frames[0].rect.origin.x, 1.5f);
}

// The frame "bad.png" between two good ones, its entries given as they stand in the file.
std::string sheetWithBadFrame(const std::string& frame, const std::string& offset,
                              const std::string& sourceSize) {
    // Builds a frame with nothing but its rectangle, relying on the defaults for the rest. Placing
    // one on each side of the bad frame shows that parsing goes on after dropping it.
    auto good = [](const char* name) {
        return std::string("<key>") + name +
               "</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>";
    };
    return "<plist><dict><key>frames</key><dict>" + good("first.png") +
           "<key>bad.png</key><dict><key>frame</key><string>" + frame +
           "</string><key>offset</key><string>" + offset +
           "</string><key>sourceSize</key><string>" + sourceSize + "</string></dict>" +
           good("last.png") +
           "</dict><key>metadata</key><dict><key>textureFileName</key><string>t.png</string>"
           "</dict></dict></plist>";
}

// One row spoils a single number and keeps the others valid, so a failure points at the component
// whose check is missing. `name` becomes part of the test's name and may hold only letters, digits
// and underscores.
struct NonFiniteCase {
    const char* name;
    const char* frame;
    const char* offset;
    const char* sourceSize;
};

class NonFiniteFrameTest : public ::testing::TestWithParam<NonFiniteCase> {};

TEST_P(NonFiniteFrameTest, IsDroppedWithOneLogLineAndTheRestKept) {
    const NonFiniteCase& c = GetParam();
    assets_test::LogCapture log;
    std::string why;
    auto sheet = SpriteSheetPlist::parse(sheetWithBadFrame(c.frame, c.offset, c.sourceSize), &why);
    ASSERT_TRUE(sheet) << why;
    ASSERT_EQ(sheet->frames.size(), 2u);
    EXPECT_EQ(sheet->frames[0].name, "first.png");
    EXPECT_EQ(sheet->frames[1].name, "last.png");
    // A dropped frame gets one line however it is spoiled, and the line must name the frame so the
    // sheet can be corrected.
    ASSERT_EQ(log.count(), 1u);
    EXPECT_TRUE(log.contains("bad.png")) << log.lines()[0];
}

// The last three rows are finite as doubles but do not fit a float: 1e39 exceeds the largest,
// about 3.4e38, and 1e-50 lies below the smallest above zero, about 1.4e-45. The range therefore
// has to be checked for float, not for double. The other rows vary the spelling of nan and inf in
// case and sign.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NonFiniteFrameTest,
    ::testing::Values(NonFiniteCase{"rectX", "{{nan,0},{4,4}}", "{0,0}", "{4,4}"},
                      NonFiniteCase{"rectY", "{{0,-nan},{4,4}}", "{0,0}", "{4,4}"},
                      NonFiniteCase{"rectWidth", "{{0,0},{inf,4}}", "{0,0}", "{4,4}"},
                      NonFiniteCase{"rectHeight", "{{0,0},{4,-infinity}}", "{0,0}", "{4,4}"},
                      NonFiniteCase{"offsetX", "{{0,0},{4,4}}", "{NaN,0}", "{4,4}"},
                      NonFiniteCase{"offsetY", "{{0,0},{4,4}}", "{0,INF}", "{4,4}"},
                      NonFiniteCase{"sourceWidth", "{{0,0},{4,4}}", "{0,0}", "{nan,4}"},
                      NonFiniteCase{"sourceHeight", "{{0,0},{4,4}}", "{0,0}", "{4,inf}"},
                      NonFiniteCase{"rectXAboveFloat", "{{1e39,0},{4,4}}", "{0,0}", "{4,4}"},
                      NonFiniteCase{"offsetYBelowFloat", "{{0,0},{4,4}}", "{0,-1e39}", "{4,4}"},
                      NonFiniteCase{"sourceWidthTooSmall", "{{0,0},{4,4}}", "{0,0}", "{1e-50,4}"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The counterpart to the rows above, just inside the limits: -3.4e38 is still a finite float, and
// 1e-45 rounds to the smallest positive one instead of zero. The frame stays, giving 3 frames and
// no log line.
TEST(SpriteSheetPlistTest, FiniteExtremeNumbersAreKept) {
    assets_test::LogCapture log;
    auto sheet =
        SpriteSheetPlist::parse(sheetWithBadFrame("{{0,0},{4,4}}", "{-3.4e38,1e-45}", "{4,4}"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->frames.size(), 3u);
    EXPECT_EQ(log.count(), 0u);
}

TEST(SpriteSheetPlistTest, ASheetSizeThatIsNotFiniteCountsAsNoSizeAndWritesBackTheSame) {
    for (const char* size : {"{1e39,442}", "{16,-1e39}", "{nan,8}", "{16,inf}"}) {
        const std::string xml =
            "<plist><dict><key>frames</key><dict></dict><key>metadata</key><dict>"
            "<key>textureFileName</key><string>t.png</string><key>size</key><string>" +
            std::string(size) + "</string></dict></dict></plist>";
        auto sheet = SpriteSheetPlist::parse(xml);
        ASSERT_TRUE(sheet) << size;
        // One bad number discards both: "{1e39,442}" gives Size(), not a size with the height 442.
        EXPECT_EQ(sheet->size, Size()) << size;
        // Compares two optionals, so a second parse that failed would also fail the check.
        EXPECT_EQ(SpriteSheetPlist::parse(SpriteSheetPlist::write(*sheet)), sheet) << size;
    }
}

class BadSheetTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadSheetTest, IsRefusedWithAReason) {
    std::string why;
    EXPECT_FALSE(SpriteSheetPlist::parse(GetParam(), &why));
    EXPECT_FALSE(why.empty());
}

// The texts are, in order: an empty one, one cut off in the middle, one without frames, one
// without a texture name, a rectangle lacking its fourth number, one with a letter for a number,
// and a frame that is a string instead of a dictionary. A single malformed frame is enough to
// refuse the sheet, unlike the non-finite numbers above.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadSheetTest,
    ::testing::Values(
        "", "<plist><dict><key>frames</key><dict>",
        "<plist><dict><key>metadata</key><dict><key>textureFileName</key><string>t.png</string>"
        "</dict></dict></plist>",
        "<plist><dict><key>frames</key><dict/><key>metadata</key><dict/></dict></plist>",
        "<plist><dict><key>frames</key><dict><key>f.png</key><dict><key>frame</key>"
        "<string>{{1,2},{3}}</string></dict></dict><key>metadata</key><dict>"
        "<key>textureFileName</key><string>t.png</string></dict></dict></plist>",
        "<plist><dict><key>frames</key><dict><key>f.png</key><dict><key>frame</key>"
        "<string>{{1,2},{3,x}}</string></dict></dict><key>metadata</key><dict>"
        "<key>textureFileName</key><string>t.png</string></dict></dict></plist>",
        "<plist><dict><key>frames</key><dict><key>f.png</key><string>oops</string></dict>"
        "<key>metadata</key><dict><key>textureFileName</key><string>t.png</string></dict>"
        "</dict></plist>"));

}  // namespace
}  // namespace engine
