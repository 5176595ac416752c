/*
 * Checks the utility class's text helpers, its aiming and flight geometry, its clock and its
 * queries to the host. The text rules are mostly tables of cases, each fed to a single assertion.
 * The flight test needs a harness, because the action advances with its frames. The host tests
 * register answers on the shared bridge and remove them again before and after each test.
 */
#include "util/TolvaCommentUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "host/HostBridge.h"

namespace {

using Pieces = std::vector<std::string>;

struct SplitCase {
    std::string text;
    std::string delimiter;
    Pieces pieces;
};

class SplitStrTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitStrTest, KeepsEveryPieceBetweenDelimiters) {
    EXPECT_EQ(TolvaCommentUtil::splitStr(GetParam().text, GetParam().delimiter), GetParam().pieces);
}

// The result has one piece more than the delimiters found, so it is never an empty list: even ""
// gives one empty piece. Matching runs from left to right without overlap, so "aaa" split at "aa"
// gives "" and then "a". An empty delimiter splits nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitStrTest,
    ::testing::Values(SplitCase{"a&b", "&", {"a", "b"}}, SplitCase{"a&&b", "&", {"a", "", "b"}},
                      SplitCase{"a&", "&", {"a", ""}}, SplitCase{"abc", "&", {"abc"}},
                      SplitCase{"", "&", {""}}, SplitCase{"1,2,", ",", {"1", "2", ""}},
                      SplitCase{"a::b::c", "::", {"a", "b", "c"}},
                      // What is left after the last whole delimiter is
                      // the last piece, even where it begins a delimiter.
                      SplitCase{"aaa", "aa", {"", "a"}}, SplitCase{"a&", "&&", {"a&"}},
                      SplitCase{"ab", "bb", {"ab"}}, SplitCase{"a&&&", "&&", {"a", "&"}},
                      SplitCase{"a&&", "&&", {"a", ""}}, SplitCase{"a&b", "", {"a&b"}},
                      SplitCase{"", "", {""}}));

struct ParamCase {
    std::string key;
    std::string params;
    std::string value;
};

class ConfigParamTest : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ConfigParamTest, TakesTheFirstExactPair) {
    EXPECT_EQ(TolvaCommentUtil::getConfigParamWithKey(GetParam().key, GetParam().params),
              GetParam().value);
}

// The key ends at the first "=", which is why "url=a" is not found in "url=a=b". Keys match by
// exact case, and neither spaces nor percent codes are changed. An absent key, "k" and "k=" all
// give "", so a caller cannot tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Params, ConfigParamTest,
    ::testing::Values(ParamCase{"addnum", "startnum=3&addnum=3&removenum=0", "3"},
                      ParamCase{"absent", "startnum=3&addnum=3&removenum=0", ""},
                      ParamCase{"addnum", "addnum=1&addnum=2", "1"},
                      // A value keeps every "=" after the first.
                      ParamCase{"url", "url=a=b", "a=b"}, ParamCase{"url", "url=a=b&url=c", "a=b"},
                      ParamCase{"k", "k==", "="}, ParamCase{"url=a", "url=a=b", ""},
                      ParamCase{"k", "k=", ""}, ParamCase{"k", "k", ""}, ParamCase{"K", "k=1", ""},
                      ParamCase{" k", " k= 1 ", " 1 "}, ParamCase{"a%20b", "a%20b=1", "1"},
                      ParamCase{"", "=v", "v"}));

struct NumberCase {
    std::string text;
    bool number;
};

class IsNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(IsNumberTest, ReadsTheWholeTextAsOneNumber) {
    EXPECT_EQ(TolvaCommentUtil::isNumber(GetParam().text), GetParam().number) << GetParam().text;
}

// Spaces around the number are allowed, but anything else left over makes the text fail: "12a" is
// refused, not read as 12.
INSTANTIATE_TEST_SUITE_P(Texts, IsNumberTest,
                         ::testing::Values(NumberCase{"12", true}, NumberCase{" 3.5 ", true},
                                           NumberCase{"-1e3", true}, NumberCase{"+7", true},
                                           NumberCase{"", false}, NumberCase{"abc", false},
                                           NumberCase{"12a", false}, NumberCase{"1 2", false},
                                           NumberCase{"   ", false}));

TEST(UrlCodingTest, EncodesQueryValuesAndDecodesThemBack) {
    // A space becomes "+", so a literal "+" has to be written as %2B, or decoding would turn it
    // into a space.
    EXPECT_EQ(TolvaCommentUtil::UrlEncode("a b-c/"), "a+b-c%2F");
    EXPECT_EQ(TolvaCommentUtil::UrlDecode("a+b-c%2F"), "a b-c/");
    // Encoding works on bytes, not characters: this one letter is two UTF-8 bytes and gives two
    // codes.
    EXPECT_EQ(TolvaCommentUtil::UrlEncode("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(TolvaCommentUtil::UrlEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(TolvaCommentUtil::UrlEncode("&=+%"), "%26%3D%2B%25");
    EXPECT_EQ(TolvaCommentUtil::UrlDecode("%2f%c3%A9"), "/\xC3\xA9");
}

TEST(UrlCodingTest, EveryByteSurvivesARoundTrip) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. The first byte is 0, so the text cannot be treated as a C string.
    for (int byte = 0; byte < 256; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    EXPECT_EQ(TolvaCommentUtil::UrlDecode(TolvaCommentUtil::UrlEncode(all)), all);
}

class UrlDecodeEndTest : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(UrlDecodeEndTest, APercentWithoutTwoHexDigitsStaysAsItIs) {
    EXPECT_EQ(TolvaCommentUtil::UrlDecode(GetParam().first), GetParam().second);
}

// When the two characters after a percent are not both hex digits, just the percent is copied and
// reading resumes right after it. So "%%41" keeps the first percent and decodes the rest to "A",
// and "%4%41" becomes "%4A".
INSTANTIATE_TEST_SUITE_P(Ends, UrlDecodeEndTest,
                         ::testing::Values(std::pair{"%", "%"}, std::pair{"abc%", "abc%"},
                                           std::pair{"abc%4", "abc%4"}, std::pair{"%41", "A"},
                                           std::pair{"%4", "%4"}, std::pair{"100%", "100%"},
                                           std::pair{"50%zz", "50%zz"}, std::pair{"%g1", "%g1"},
                                           std::pair{"%1g", "%1g"}, std::pair{"%%41", "%A"},
                                           std::pair{"%4%41", "%4A"}, std::pair{"% 41", "% 41"}));

TEST(HexDigitTest, MapsNibblesToUppercaseDigitsAndBackWithoutValidating) {
    std::string digits;
    for (unsigned char n = 0; n < 16; ++n) {
        digits.push_back(static_cast<char>(TolvaCommentUtil::ToHex(n)));
        EXPECT_EQ(TolvaCommentUtil::FromHex(TolvaCommentUtil::ToHex(n)), n);
    }
    EXPECT_EQ(digits, "0123456789ABCDEF");
    EXPECT_EQ(TolvaCommentUtil::FromHex('a'), 10);
    EXPECT_EQ(TolvaCommentUtil::FromHex('f'), 15);
    // Letters past F simply continue the count: G is 10 + 6 = 16 and z is 10 + 25 = 35. A caller
    // must check for hex digits itself.
    EXPECT_EQ(TolvaCommentUtil::FromHex('G'), 16);
    EXPECT_EQ(TolvaCommentUtil::FromHex('z'), 35);
}

struct RotationCase {
    float offset;
    engine::Vec2 to;
    float degrees;
};

class RotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, TurnsClockwiseFromTheRight) {
    EXPECT_NEAR(TolvaCommentUtil::getRotation(GetParam().offset, {0, 0}, GetParam().to),
                GetParam().degrees, 0.00001);
}

// With y pointing up, a target straight above gives -90 and one straight below gives 90. The
// offset is added to that angle: for {10, 10} it is -45 + 45 = 0.
INSTANTIATE_TEST_SUITE_P(
    Directions, RotationTest,
    ::testing::Values(RotationCase{0, {10, 0}, 0}, RotationCase{0, {0, 10}, -90},
                      RotationCase{0, {0, -10}, 90}, RotationCase{180, {-10, 0}, 0},
                      RotationCase{45, {10, 10}, 0}, RotationCase{-90, {5, 0}, -90}));

TEST(RotationTest, MeasuresFromTheFirstPoint) {
    // Only the difference between the points counts: (0, -50) is straight down, hence 90.
    EXPECT_NEAR(TolvaCommentUtil::getRotation(0, {100, 100}, {100, 50}), 90, 0.00001);
}

TEST(ParabolaTest, ControlPointsLieAQuarterAndHalfWayAtTheHeightAboveTheStart) {
    const engine::Vec2 start{100, 50};
    const engine::Vec2 end{300, 10};
    // The last two arguments are the height and an angle in degrees. At 90 the cosine term
    // vanishes, leaving y = 50 + 80 = 130 for both points, while x is 100 + 200 / 4 = 150 and 100
    // + 200 / 2 = 200. The lower end point does not affect y.
    const engine::Vec2 p1 = TolvaCommentUtil::getParabolaPoint1(start, end, 80, 90);
    const engine::Vec2 p2 = TolvaCommentUtil::getParabolaPoint2(start, end, 80, 90);
    EXPECT_FLOAT_EQ(p1.x, 150);
    EXPECT_NEAR(p1.y, 130, 0.001);
    EXPECT_FLOAT_EQ(p2.x, 200);
    EXPECT_NEAR(p2.y, 130, 0.001);
}

TEST(ParabolaTest, TheCosineTermScalesTheControlPointsOwnX) {
    const engine::Vec2 p1 = TolvaCommentUtil::getParabolaPoint1({100, 50}, {300, 50}, 80, 0);
    const engine::Vec2 p2 = TolvaCommentUtil::getParabolaPoint2({100, 50}, {300, 50}, 80, 60);
    EXPECT_FLOAT_EQ(p1.y, 50 + 80 + 150);
    EXPECT_NEAR(p2.y, 50 + 80 + 0.5 * 200, 0.001);
}

TEST(ParabolaTest, FlightRisesAboveTheStartAndLandsExactlyOnTheEnd) {
    engine::testing::Harness harness;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    engine::Node* bullet = engine::Node::create();
    bullet->setPosition(100, 50);
    scene->addChild(bullet);

    const engine::Vec2 end{300, 10};
    bullet->runAction(TolvaCommentUtil::createParabola(0.5f, {100, 50}, end, 80, 90));
    float highest = bullet->getPositionY();
    // These 30 frames must cover the half-second flight, as the checks below expect the action to
    // have ended.
    for (int frame = 0; frame < 30; ++frame) {
        harness.step(1);
        highest = std::max(highest, bullet->getPositionY());
    }
    // The bound is 90 although the control points for this flight lie at 130, since a Bezier curve
    // passes beneath its control points.
    EXPECT_GT(highest, 50 + 40);
    EXPECT_EQ(bullet->getPosition(), end);
    EXPECT_EQ(bullet->getNumberOfRunningActions(), 0u);
}

TEST(CurrentTimeTest, IsTheWallClockInMilliseconds) {
    using namespace std::chrono;
    // Readings taken on either side bracket the value, so no tolerance is needed. The int64_t
    // matters because milliseconds since 1970 do not fit in 32 bits.
    const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const int64_t now = TolvaCommentUtil::getCurrentTime();
    const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

class HostQueryTest : public ::testing::Test {
protected:
    void SetUp() override { forgetAnswers(); }
    void TearDown() override { forgetAnswers(); }
    // Removes just the two methods these tests register, by name and signature, leaving the rest
    // of the shared bridge alone.
    static void forgetAnswers() {
        bridge().unregisterMethod("AppActivity", "getLanguage", kSignature);
        bridge().unregisterMethod("AppActivity", "getDeviceInfo", kSignature);
    }
    static host::HostBridge& bridge() { return host::HostBridge::getInstance(); }
    static void answer(const char* method, const std::string& text) {
        bridge().registerMethod("AppActivity", method, kSignature,
                                [text](const host::HostArgs&) { return text; });
    }
    static constexpr const char* kSignature = "()Ljava/lang/String;";
};

TEST_F(HostQueryTest, OnlyTheListedLocalesAreTraditionalChinese) {
    // Asked before an answer is registered: without a host method the result is false.
    EXPECT_FALSE(TolvaCommentUtil::getIsTaiwanChinese());
    for (const char* locale :
         {"zh-TW", "zh-tw", "zh-rTW", "zh-rtw", "zh-HK", "zh-hk", "zh-rHK", "zh-rhk"}) {
        answer("getLanguage", locale);
        EXPECT_TRUE(TolvaCommentUtil::getIsTaiwanChinese()) << locale;
    }
    // The match is exact, so another case, a trailing space, an underscore or a script tag is
    // enough to be refused.
    for (const char* locale : {"", "zh-CN", "ZH-TW", "zh-TW ", "zh_TW", "en-US", "zh-Hant-TW"}) {
        answer("getLanguage", locale);
        EXPECT_FALSE(TolvaCommentUtil::getIsTaiwanChinese()) << locale;
    }
}

TEST_F(HostQueryTest, TheDeviceDescriptionComesFromTheHostOrIsEmpty) {
    // With no method registered the result is an empty text rather than a failure; a host's answer
    // is passed on unchanged.
    EXPECT_EQ(TolvaCommentUtil::getDeviceInfo(), "");
    answer("getDeviceInfo", "&model=desk&os=linux");
    EXPECT_EQ(TolvaCommentUtil::getDeviceInfo(), "&model=desk&os=linux");
}

}  // namespace
