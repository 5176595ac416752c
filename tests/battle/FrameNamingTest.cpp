/*
 * Pins down how picture names are put together: base name, underscore, a number without padding,
 * then the file ending.
 */
#include "battle/FrameNaming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

TEST(FrameNamingTest, NumbersFramesFromOne) {
    EXPECT_EQ(FrameNaming::frameName("monster_slime", 1), "monster_slime_1.png");
    EXPECT_EQ(FrameNaming::frameName("tower_arrow_2", 12), "tower_arrow_2_12.png");
    EXPECT_EQ(FrameNaming::frameNames("hit", 3), (Names{"hit_1.png", "hit_2.png", "hit_3.png"}));
}

// The still picture carries no number, and the list holds one name rather than none. A count of 1
// is already an animation and gets its number.
TEST(FrameNamingTest, ACountBelowOneMeansOneStillPicture) {
    for (int count : {0, -1}) {
        EXPECT_EQ(FrameNaming::frameNames("arrow", count), Names{"arrow.png"});
        EXPECT_EQ(FrameNaming::firstFrameName("arrow", count), "arrow.png");
    }
    EXPECT_EQ(FrameNaming::firstFrameName("arrow", 1), "arrow_1.png");
    EXPECT_EQ(FrameNaming::firstFrameName("arrow", 5), "arrow_1.png");
}

// The prefix is used as given, underscore included, and both ends of the range count. A last
// number below the first gives an empty list.
TEST(FrameNamingTest, NumberedNamesRunFromFirstToLastBetweenPrefixAndSuffix) {
    EXPECT_EQ(
        FrameNaming::numberedNames("home_lastwave_", 1, 3, "_en.png"),
        (Names{"home_lastwave_1_en.png", "home_lastwave_2_en.png", "home_lastwave_3_en.png"}));
    EXPECT_EQ(FrameNaming::numberedNames("home_warning_", 2, 2), Names{"home_warning_2.png"});
    EXPECT_TRUE(FrameNaming::numberedNames("home_bomb_skill_", 1, 0).empty());
}

}  // namespace
