#include "battle/TowerOptionRegions.h"

#include <gtest/gtest.h>

namespace {

using Region = TowerOptionRegions::Region;

struct RegionCase {
    engine::Vec2 point;
    Region expected;
};

class TowerOptionRegionsTest : public ::testing::TestWithParam<RegionCase> {};

// A 1024 x 768 screen.
TEST_P(TowerOptionRegionsTest, FirstRegionInTestOrderDecides) {
    const TowerOptionRegions regions({1024, 768});
    EXPECT_EQ(regions.regionAt(GetParam().point), GetParam().expected)
        << GetParam().point.x << "," << GetParam().point.y;
}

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

TEST(TowerOptionRegionsLayoutTest, CornerAndSlotLayoutsDifferFromTheDefault) {
    const auto& corner = TowerOptionRegions::layoutFor(Region::TopLeftCorner);
    EXPECT_DOUBLE_EQ(corner.arrow.x, -0.08);
    EXPECT_DOUBLE_EQ(corner.arrow.y, -0.44);
    EXPECT_DOUBLE_EQ(corner.upgrade.x, 0.44);
    const auto& slot = TowerOptionRegions::layoutFor(Region::BottomSlotLeft);
    EXPECT_DOUBLE_EQ(slot.thunder.x, 0.44);
    EXPECT_DOUBLE_EQ(slot.thunder.y, 0.01);
    const auto& fallback = TowerOptionRegions::layoutFor(Region::Default);
    EXPECT_DOUBLE_EQ(fallback.venom.x, 0.3);
    EXPECT_DOUBLE_EQ(fallback.venom.y, -0.3);
    EXPECT_DOUBLE_EQ(fallback.sell.y, -0.44);
}

TEST(TowerOptionRegionsLayoutTest, OffsetsAreDoubleProductsOfTheBackgroundSize) {
    const engine::Vec2 offset = TowerOptionRegions::offsetFor({-0.08, -0.44}, {196, 196});
    EXPECT_EQ(offset.x, static_cast<float>(-0.08 * 196.0));
    EXPECT_EQ(offset.y, static_cast<float>(-0.44 * 196.0));
}

}  // namespace
