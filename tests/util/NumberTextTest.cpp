/*
 * Pins down how numbers are read from text and written back. Reading takes the longest number at
 * the front, gives 0 when there is none and stops at the type's limits instead of overflowing.
 * Writing is checked against printf's general form and against fixed texts. The last fixture
 * repeats a few of these checks under a global locale with a decimal comma, where the results must
 * stay the same.
 */
#include "util/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <string>

#include "util/TolvaCommentUtil.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct IntCase {
    std::string text;
    int value;
};

class NumberTextIntTest : public ::testing::TestWithParam<IntCase> {};

// The text is also the failure message, since the parameter's index alone would not tell which
// input failed.
TEST_P(NumberTextIntTest, ReadsLeadingDigitsAndSaturates) {
    EXPECT_EQ(NumberText::toInt(GetParam().text), GetParam().value) << GetParam().text;
}

// The limits are tested on both sides: 2147483647 still fits and 2147483648 is held at kMax.
// Length alone is no overflow, as the long run of zeros before 12 shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberTextIntTest,
    ::testing::Values(IntCase{"12", 12}, IntCase{"  -7x", -7}, IntCase{"+5", 5},
                      IntCase{"\t\n42", 42}, IntCase{"3.9", 3}, IntCase{"abc", 0}, IntCase{"", 0},
                      IntCase{"-", 0}, IntCase{"2147483647", kMax}, IntCase{"2147483648", kMax},
                      IntCase{"99999999999999999999999", kMax}, IntCase{"-2147483648", kMin},
                      IntCase{"-2147483649", kMin}, IntCase{"-99999999999999999999", kMin},
                      IntCase{"000000000000000000000012", 12}));

struct FloatCase {
    std::string text;
    float value;
};

class NumberTextFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(NumberTextFloatTest, ReadsTheLeadingNumberAndSaturates) {
    EXPECT_FLOAT_EQ(NumberText::toFloat(GetParam().text), GetParam().value) << GetParam().text;
}

// 1e39 fits a double but not a float, while 1e400 fits neither; both end at the largest float.
// 1e-400 is too small and becomes 0. "-.5e1x" reads as -0.5 * 10 = -5, with the x left over.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberTextFloatTest,
    ::testing::Values(FloatCase{"2.5", 2.5f}, FloatCase{" 0.8", 0.8f}, FloatCase{"-1e3", -1000.0f},
                      FloatCase{"1.5abc", 1.5f}, FloatCase{"abc", 0.0f}, FloatCase{"", 0.0f},
                      FloatCase{"1e39", std::numeric_limits<float>::max()},
                      FloatCase{"1e400", std::numeric_limits<float>::max()},
                      FloatCase{"-1e400", std::numeric_limits<float>::lowest()},
                      FloatCase{"1e-400", 0.0f},
                      // An exponent marker without digits ends the number before it.
                      FloatCase{"2.5e", 2.5f}, FloatCase{"15e", 15.0f}, FloatCase{"1e+", 1.0f},
                      FloatCase{"3.5E-x", 3.5f}, FloatCase{"-.5e1x", -5.0f}, FloatCase{"5.", 5.0f},
                      FloatCase{".", 0.0f}, FloatCase{"e5", 0.0f}, FloatCase{"+-5", 0.0f}));

// A dangling exponent marker must not spoil what precedes it, even when that part overflows:
// "1e400e" still gives the largest double.
TEST(NumberTextTest, DoublesTakeTheLongestNumberAtTheFront) {
    EXPECT_DOUBLE_EQ(NumberText::toDouble("2.5e"), 2.5);
    EXPECT_DOUBLE_EQ(NumberText::toDouble(" 15e7e"), 15e7);
    EXPECT_DOUBLE_EQ(NumberText::toDouble("1e400e"), std::numeric_limits<double>::max());
    EXPECT_DOUBLE_EQ(NumberText::toDouble("-1e400"), std::numeric_limits<double>::lowest());
}

// Converting a double outside the int range, or a NaN, with a plain cast is undefined in C++, so
// these inputs need defined results: the nearest limit, and 0 for NaN.
TEST(NumberTextTest, TruncationTowardsZeroSaturates) {
    EXPECT_EQ(NumberText::truncateToInt(-3.7), -3);
    EXPECT_EQ(NumberText::truncateToInt(3.7), 3);
    EXPECT_EQ(NumberText::truncateToInt(1e12), kMax);
    EXPECT_EQ(NumberText::truncateToInt(-1e12), kMin);
    EXPECT_EQ(NumberText::truncateToInt(std::nan("")), 0);
}

// The values surround the point where %g changes its form: 999999 is written in full, 1e6 becomes
// "1e+06". Negative zero keeps its sign as "-0".
TEST(NumberTextTest, WholeFloatsAreWrittenAsPrintfsGeneralFormWritesThem) {
    for (const float value : {1.0f, -1.0f, 7.0f, 123456.0f, 999999.0f, -999999.0f, 1e6f, -1e6f,
                              16777216.0f, 0.0f, -0.0f, 2.5f}) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%g", static_cast<double>(value));
        EXPECT_EQ(NumberText::fromFloat(value), expected) << value;
    }
}

TEST(NumberTextTest, FloatsAreWrittenWithUpToSixSignificantDigits) {
    EXPECT_EQ(NumberText::fromFloat(0.8f), "0.8");
    EXPECT_EQ(NumberText::fromFloat(1.5f), "1.5");
    EXPECT_EQ(NumberText::fromFloat(1.0f), "1");
    EXPECT_EQ(NumberText::fromFloat(1234567.0f), "1.23457e+06");
    EXPECT_EQ(NumberText::fromFloat(123456.7f), "123457");
    EXPECT_EQ(NumberText::fromFloat(-3.25f), "-3.25");
    EXPECT_EQ(NumberText::fromFloat(1e-5f), "1e-05");
    EXPECT_EQ(NumberText::fromFloat(0.1f), "0.1");
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // sign would not be an int.
    EXPECT_EQ(NumberText::fromInt(-2147483647 - 1), "-2147483648");
}

TEST(NumberTextTest, FixedPointKeepsTheDigitsAskedFor) {
    EXPECT_EQ(NumberText::fromFixed(69.993f, 2), "69.99");
    EXPECT_EQ(NumberText::fromFixed(99.99f, 2), "99.99");
    EXPECT_EQ(NumberText::fromFixed(0, 2), "0.00");
    // 1234567.125 is exact in binary and lies halfway between two results; the tie goes to the
    // even digit, giving .12 and not .13.
    EXPECT_EQ(NumberText::fromFixed(1234567.125, 2), "1234567.12");
}

// A desktop locale with a decimal comma and digit grouping.
class CommaDecimals : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 asks for groups of three digits, so a stream using this locale
    // writes 1234.5 as "1.234,5".
    std::string do_grouping() const override { return "\3"; }
};

class NumberTextLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The locale takes ownership of the facet, so nothing deletes it here. global returns the
        // previous locale, which TearDown must put back because the setting holds for the whole
        // process.
        saved_ = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    }
    void TearDown() override { std::locale::global(saved_); }
    std::locale saved_;
};

TEST_F(NumberTextLocaleTest, TheDesktopLocaleChangesNoNumberText) {
    EXPECT_EQ(NumberText::fromFloat(2.5f), "2.5");
    EXPECT_EQ(NumberText::fromFloat(1234.5f), "1234.5");
    EXPECT_EQ(NumberText::fromFixed(1234.5, 2), "1234.50");
    EXPECT_FLOAT_EQ(NumberText::toFloat("2.5"), 2.5f);
    EXPECT_DOUBLE_EQ(NumberText::toDouble("1234.5"), 1234.5);
    EXPECT_TRUE(TolvaCommentUtil::isNumber("3.5"));
    EXPECT_FALSE(TolvaCommentUtil::isNumber("3,5"));
}

}  // namespace
