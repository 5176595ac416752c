/*
 * Tests how LevelPathCodec turns level text into grid cells, map points and tower spots. A codec
 * is built for one map size, which fixes the rows and columns. decodePath() reads row,column
 * pieces and gives start, entry, warning and end by piece position, while decodeSpots() reads
 * row=columns, with single columns and ranges, and picks a guide spot. Bad pieces are dropped
 * without failing the rest, and a map that is too large is refused as a whole.
 */
#include "battle/LevelPathCodec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Cell = LevelPathCodec::GridCell;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 1024 x 1000 holds 12 columns and 11 rows.
LevelPathCodec codecForHeight1000() {
    return LevelPathCodec(engine::Size{1024, 1000});
}

// Columns start at 8, so 12 of them end at 8 + 12 * 84 = 1016, within 1024. Row 16 ends 15 * 84 +
// 90 = 1350 points below the top, so one point less of height loses it.
TEST(LevelPathCodec, GridOfAMapHoldsTheCellsThatFitEntirely) {
    EXPECT_EQ(codecForHeight1000().getColumnCount(), 12);
    EXPECT_EQ(codecForHeight1000().getRowCount(), 11);
    EXPECT_EQ(LevelPathCodec(engine::Size{1024, 1350}).getRowCount(), 16);
    EXPECT_EQ(LevelPathCodec(engine::Size{1024, 1349}).getRowCount(), 15);
    EXPECT_EQ(LevelPathCodec(engine::Size{0, 0}).getRowCount(), 0);
}

class MapBeyondAnyPicture : public ::testing::TestWithParam<engine::Size> {};

TEST_P(MapBeyondAnyPicture, HasNoGeometryAndSaysWhy) {
    const LevelPathCodec codec(GetParam());
    EXPECT_EQ(codec.getRowCount(), 0);
    EXPECT_EQ(codec.getColumnCount(), 0);
    EXPECT_THAT(codec.decodePath("1,1#1,2#2,2").points, IsEmpty());
    EXPECT_THAT(codec.decodeSpots("1=1:3").rects, IsEmpty());
    EXPECT_THAT(codec.refusal(), ::testing::HasSubstr("beyond any map"));
}

// Each size listed has a side above the largest 32-bit int (about 2.1e9), where converting a float
// to int is undefined in C++, so the refusal has to come before cells are counted.
INSTANTIATE_TEST_SUITE_P(Sizes, MapBeyondAnyPicture,
                         ::testing::Values(engine::Size{1024, 1e12f}, engine::Size{1e30f, 1000},
                                           engine::Size{1024, 3e9f}, engine::Size{1024, INFINITY}));

TEST(LevelPathCodec, AMapOfPictureSizeIsNotRefused) {
    EXPECT_EQ(codecForHeight1000().refusal(), "");
}

// Cell (1, 1) spans y 910 to 994 with its centre at 952; the point lies at 961.
TEST(LevelPathCodec, PathPointsSitCentredAndNinePointsAboveTheCellCentre) {
    LevelPathCodec codec = codecForHeight1000();
    EXPECT_EQ(codec.pointOf(Cell{1, 1}), engine::Vec2(50, 961));
    EXPECT_EQ(codec.pointOf(Cell{3, 2}), engine::Vec2(134, 793));
}

TEST(LevelPathCodec, SpotIsExactlyItsCell) {
    LevelPathCodec::Spots spots = codecForHeight1000().decodeSpots("1=1");
    ASSERT_EQ(spots.rects.size(), 1u);
    EXPECT_EQ(spots.rects[0], engine::Rect(8, 910, 84, 84));
    EXPECT_THAT(spots.cells, ElementsAre(Cell{1, 1}));
    EXPECT_EQ(spots.guide, engine::Rect(8, 910, 84, 84));
}

// With five pieces the third has no role: the first two give start and entry, the last two warning
// and end.
TEST(LevelPathCodec, FullPathGivesEveryRole) {
    LevelPathCodec codec = codecForHeight1000();
    LevelPathCodec::Path path = codec.decodePath("2,1#2,2#2,5#6,5#6,12");
    EXPECT_THAT(path.cells,
                ElementsAre(Cell{2, 1}, Cell{2, 2}, Cell{2, 5}, Cell{6, 5}, Cell{6, 12}));
    EXPECT_EQ(path.points.size(), 5u);
    EXPECT_EQ(path.points[2], codec.pointOf(Cell{2, 5}));
    EXPECT_EQ(path.start, codec.pointOf(Cell{2, 1}));
    EXPECT_EQ(path.entry, codec.pointOf(Cell{2, 2}));
    EXPECT_EQ(path.warning, codec.pointOf(Cell{6, 5}));
    EXPECT_EQ(path.end, codec.pointOf(Cell{6, 12}));
}

// An absent role is an empty optional. The entry belongs to piece 2, so the next good point does
// not inherit it.
TEST(LevelPathCodec, MalformedPointIsSkippedButKeepsItsPieceNumber) {
    LevelPathCodec codec = codecForHeight1000();
    LevelPathCodec::Path path = codec.decodePath("1,1#x,2#1,3#1,4");
    EXPECT_THAT(path.cells, ElementsAre(Cell{1, 1}, Cell{1, 3}, Cell{1, 4}));
    EXPECT_EQ(path.start, codec.pointOf(Cell{1, 1}));
    EXPECT_FALSE(path.entry.has_value());
    EXPECT_EQ(path.warning, codec.pointOf(Cell{1, 3}));
    EXPECT_EQ(path.end, codec.pointOf(Cell{1, 4}));
}

TEST(LevelPathCodec, TrailingSeparatorLeavesNoEndAndMakesTheLastPointTheWarning) {
    LevelPathCodec codec = codecForHeight1000();
    LevelPathCodec::Path path = codec.decodePath("1,1#1,2#1,3#");
    EXPECT_THAT(path.cells, ElementsAre(Cell{1, 1}, Cell{1, 2}, Cell{1, 3}));
    EXPECT_EQ(path.warning, codec.pointOf(Cell{1, 3}));
    EXPECT_FALSE(path.end.has_value());
}

// The warning needs at least four pieces. With three, the next to last is already the entry, so
// only the end is added.
TEST(LevelPathCodec, ShortPathsLackTheLaterRoles) {
    LevelPathCodec codec = codecForHeight1000();
    LevelPathCodec::Path two = codec.decodePath("1,1#1,2");
    EXPECT_EQ(two.entry, codec.pointOf(Cell{1, 2}));
    EXPECT_FALSE(two.warning.has_value());
    EXPECT_FALSE(two.end.has_value());

    LevelPathCodec::Path three = codec.decodePath("1,1#1,2#1,3");
    EXPECT_FALSE(three.warning.has_value());
    EXPECT_EQ(three.end, codec.pointOf(Cell{1, 3}));
}

TEST(LevelPathCodec, EmptyTextsDecodeToNothing) {
    LevelPathCodec codec = codecForHeight1000();
    LevelPathCodec::Path path = codec.decodePath("");
    EXPECT_THAT(path.points, IsEmpty());
    EXPECT_FALSE(path.start.has_value());
    LevelPathCodec::Spots spots = codec.decodeSpots("");
    EXPECT_THAT(spots.rects, IsEmpty());
    EXPECT_FALSE(spots.guide.has_value());
}

struct RejectedPoint {
    const char* piece;
    const char* why;
};

class RejectedPathPiece : public ::testing::TestWithParam<RejectedPoint> {};

TEST_P(RejectedPathPiece, IsNotAPoint) {
    // The bad piece stands between two good ones, so the result shows both that it is dropped and
    // that decoding goes on after it.
    std::string text = std::string("1,1#") + GetParam().piece + "#1,3";
    LevelPathCodec::Path path = codecForHeight1000().decodePath(text);
    EXPECT_THAT(path.cells, ElementsAre(Cell{1, 1}, Cell{1, 3})) << GetParam().why;
}

// Row 12 would need 11 * 84 + 90 = 1014 of the 1000 points; column 13 would end at 1100, past
// 1024.
INSTANTIATE_TEST_SUITE_P(
    LevelPathCodec, RejectedPathPiece,
    ::testing::Values(RejectedPoint{"", "empty piece"}, RejectedPoint{"1", "one part"},
                      RejectedPoint{"1,2,3", "three parts"}, RejectedPoint{"1,", "empty column"},
                      RejectedPoint{",2", "empty row"}, RejectedPoint{"a,2", "letters"},
                      RejectedPoint{"1.5,2", "fraction"}, RejectedPoint{"-1,2", "sign"},
                      RejectedPoint{"+1,2", "plus sign"}, RejectedPoint{" 1,2", "blank"},
                      RejectedPoint{"1e1,2", "exponent"}, RejectedPoint{"0,2", "row 0"},
                      RejectedPoint{"12,2", "row below the map"},
                      RejectedPoint{"1,13", "column past the right edge"},
                      RejectedPoint{"99999999999,2", "overflow"}));

TEST(LevelPathCodec, SpotStringNamesSinglesAndInclusiveRanges) {
    LevelPathCodec::Spots spots = codecForHeight1000().decodeSpots("3=2,4:6#5=9");
    EXPECT_THAT(spots.cells,
                ElementsAre(Cell{3, 2}, Cell{3, 4}, Cell{3, 5}, Cell{3, 6}, Cell{5, 9}));
}

TEST(LevelPathCodec, GuideIsTheLastCellOfTheFirstValidItem) {
    LevelPathCodec codec = codecForHeight1000();
    LevelPathCodec::Spots spots = codec.decodeSpots("4=5:7,9");
    EXPECT_THAT(spots.cells, ElementsAre(Cell{4, 5}, Cell{4, 6}, Cell{4, 7}, Cell{4, 9}));
    EXPECT_EQ(spots.guide, codec.spotOf(Cell{4, 7}));
}

// The range counts as a valid item although it is empty; column 9 is added but comes second, so no
// guide is set.
TEST(LevelPathCodec, ReversedRangeAddsNothingButUsesUpTheFirstItem) {
    LevelPathCodec::Spots spots = codecForHeight1000().decodeSpots("4=7:5,9");
    EXPECT_THAT(spots.cells, ElementsAre(Cell{4, 9}));
    EXPECT_FALSE(spots.guide.has_value());
}

// Row x is no number, 2 has no equals sign and 2=3=4 has one too many. In row 3 the items a, 1:2:3
// and 0 are rejected, leaving 4 as the first valid item and so the guide.
TEST(LevelPathCodec, InvalidItemsDoNotUseUpTheGuide) {
    LevelPathCodec codec = codecForHeight1000();
    LevelPathCodec::Spots spots = codec.decodeSpots("x=1#2#2=3=4#3=a,1:2:3,0,4");
    EXPECT_THAT(spots.cells, ElementsAre(Cell{3, 4}));
    EXPECT_EQ(spots.guide, codec.spotOf(Cell{3, 4}));
}

// 10:14 passes column 12 and is dropped, not cut to 10 to 12; row 12 lies below the map; the range
// 1: lacks its end.
TEST(LevelPathCodec, RangeReachingOutsideTheGridIsSkippedWhole) {
    LevelPathCodec::Spots spots = codecForHeight1000().decodeSpots("2=10:14,3#12=1#2=1:");
    EXPECT_THAT(spots.cells, ElementsAre(Cell{2, 3}));
}

}  // namespace
