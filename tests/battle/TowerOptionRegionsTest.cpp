/*
 * These tests pin down two tables for the tower option menu: which screen region a point falls in,
 * and where each region places the six buttons. The region cases feed single points to regionAt on
 * one fixed screen size. The layout cases fetch a region's factors through layoutFor and compare
 * them pair by pair. A last test checks how offsetFor turns such factors into an offset for a
 * background of a given size.
 */
#include "battle/TowerOptionRegions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using Region = TowerOptionRegions::Region;

struct RegionCase {
    engine::Vec2 point;
    Region expected;
};

class TowerOptionRegionsTest : public ::testing::TestWithParam<RegionCase> {};

// A 1024 x 768 screen.
TEST_P(TowerOptionRegionsTest, FirstRegionInTestOrderDecides) {
    // The regions depend only on the screen size given here, so every point in the case list below
    // has to be read against 1024 x 768, with y growing upwards.
    const TowerOptionRegions regions({1024, 768});
    EXPECT_EQ(regions.regionAt(GetParam().point), GetParam().expected)
        << GetParam().point.x << "," << GetParam().point.y;
}

// Neighbouring points hold the borders in place. At x 1000, y 90 still belongs to the bottom right
// corner and y 91 is already the right edge. The bottom bands differ in height along the screen:
// (200, 100) lies in one, while (500, 91) is Default.
INSTANTIATE_TEST_SUITE_P(
    Screen, TowerOptionRegionsTest,
    ::testing::Values(
        RegionCase{{0, 768}, Region::TopLeftCorner},
        // The corner's right border is also the band's left border.
        RegionCase{{92, 700}, Region::TopLeftCorner},
        // Inside both the slot at 260 and the top-left band: the slot wins.
        RegionCase{{300, 700}, Region::TopSlotLeft}, RegionCase{{300, 650}, Region::TopBands},
        RegionCase{{500, 700}, Region::TopBands}, RegionCase{{1000, 700}, Region::TopRightCorner},
        RegionCase{{700, 700}, Region::TopSlotRight}, RegionCase{{800, 600}, Region::TopBands},
        RegionCase{{50, 50}, Region::BottomLeftCorner},
        RegionCase{{300, 50}, Region::BottomSlotLeft},
        RegionCase{{1000, 50}, Region::BottomRightCorner},
        RegionCase{{1000, 90}, Region::BottomRightCorner},
        RegionCase{{1000, 91}, Region::RightEdge}, RegionCase{{50, 300}, Region::LeftEdge},
        RegionCase{{200, 100}, Region::BottomBands}, RegionCase{{500, 50}, Region::BottomBands},
        RegionCase{{500, 91}, Region::Default}, RegionCase{{500, 400}, Region::Default},
        RegionCase{{93, 300}, Region::Default}));

// One region with the complete set of factors expected for it; a factor of 0.44 on a background
// 196 wide means an offset of 86.24.
struct LayoutCase {
    Region region;
    // Arrow, turret, thunder, venom, upgrade, sell: x and y factors of the background's size.
    double factors[6][2];
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& layoutCase, std::ostream* out) {
    *out << "region " << static_cast<int>(layoutCase.region);
}

class TowerOptionLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TowerOptionLayoutTest, EachRegionPlacesTheSixButtonsByItsOwnFactors) {
    const TowerOptionRegions::Layout& layout = TowerOptionRegions::layoutFor(GetParam().region);
    // The order here must match the columns of LayoutCase::factors, since the loop pairs the two
    // arrays by index alone.
    const TowerOptionRegions::Factors placed[] = {layout.arrow, layout.turret,  layout.thunder,
                                                  layout.venom, layout.upgrade, layout.sell};
    for (int button = 0; button < 6; ++button) {
        // The trace labels the buttons 10 to 15, so a failure at "button 12" concerns index 2,
        // thunder.
        SCOPED_TRACE("button " + std::to_string(10 + button));
        EXPECT_DOUBLE_EQ(placed[button].x, GetParam().factors[button][0]);
        EXPECT_DOUBLE_EQ(placed[button].y, GetParam().factors[button][1]);
    }
}

// Each region has its own row, so a region added to the table of layouts needs a new row here to
// be covered.
INSTANTIATE_TEST_SUITE_P(
    Placement, TowerOptionLayoutTest,
    ::testing::Values(
        LayoutCase{
            Region::TopLeftCorner,
            {{-0.08, -0.44}, {0.36, 0.2}, {0.2, -0.35}, {0.44, -0.11}, {0.44, 0}, {0, -0.44}}},
        LayoutCase{
            Region::TopSlotLeft,
            {{-0.44, -0.3}, {0.44, -0.1}, {-0.1, -0.36}, {0.2, -0.36}, {0.44, 0}, {0, -0.44}}},
        LayoutCase{
            Region::TopRightCorner,
            {{-0.5, 0.16}, {0.08, -0.44}, {-0.44, -0.13}, {-0.2, -0.35}, {-0.44, 0}, {0, -0.44}}},
        LayoutCase{
            Region::TopSlotRight,
            {{-0.44, -0.1}, {0.44, -0.3}, {-0.2, -0.36}, {0.1, -0.36}, {-0.44, 0}, {0, -0.44}}},
        LayoutCase{Region::BottomLeftCorner,
                   {{-0.08, 0.5}, {0.2, 0.46}, {0.46, 0.3}, {0.44, 0}, {0, 0.44}, {0.44, 0}}},
        LayoutCase{Region::BottomSlotLeft,
                   {{-0.2, 0.44}, {0.08, 0.44}, {0.44, 0.01}, {0.35, 0.3}, {0, 0.44}, {0.44, 0}}},
        LayoutCase{Region::BottomRightCorner,
                   {{-0.2, 0.46}, {0.08, 0.5}, {-0.46, 0.3}, {-0.44, 0}, {0, 0.44}, {-0.44, 0}}},
        LayoutCase{Region::LeftEdge,
                   {{0, 0.44}, {0.36, 0.22}, {0, -0.44}, {0.36, -0.22}, {0.44, 0}, {0, -0.44}}},
        LayoutCase{Region::RightEdge,
                   {{-0.36, 0.22}, {0, 0.44}, {-0.36, -0.22}, {0, -0.44}, {-0.44, 0}, {0, -0.44}}},
        LayoutCase{Region::TopBands,
                   {{-0.44, 0}, {0.44, 0}, {-0.22, -0.36}, {0.22, -0.36}, {0, -0.44}, {0.44, 0}}},
        LayoutCase{Region::BottomBands,
                   {{-0.22, 0.36}, {0.22, 0.36}, {-0.44, 0}, {0.44, 0}, {0, 0.44}, {0.44, 0}}},
        LayoutCase{Region::Default,
                   {{-0.3, 0.3}, {0.3, 0.3}, {-0.3, -0.3}, {0.3, -0.3}, {0, 0.44}, {0, -0.44}}}));

// The comparison is exact: -0.08 * 196 is worked out in double and narrowed to float once, at the
// end. Multiplying in float could differ in the last bit and fail.
TEST(TowerOptionRegionsLayoutTest, OffsetsAreDoubleProductsOfTheBackgroundSize) {
    const engine::Vec2 offset = TowerOptionRegions::offsetFor({-0.08, -0.44}, {196, 196});
    EXPECT_EQ(offset.x, static_cast<float>(-0.08 * 196.0));
    EXPECT_EQ(offset.y, static_cast<float>(-0.44 * 196.0));
}

}  // namespace
