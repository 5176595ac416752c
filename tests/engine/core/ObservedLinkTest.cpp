#include "engine/core/ObservedLink.h"

#include <gtest/gtest.h>

namespace {

struct Layer {
    int id = 0;
};

TEST(ObservedLinkTest, OnlyTheLinkedObjectClearsTheLinkAsItLeaves) {
    Layer old{1};
    Layer newer{2};
    engine::ObservedLink<Layer> link;
    EXPECT_FALSE(link);

    link.set(&old);
    link.set(&newer);
    // The old layer leaves after the newer one was linked: the newer one stays.
    link.clearIf(&old);
    ASSERT_TRUE(link);
    EXPECT_EQ(link.get(), &newer);
    EXPECT_EQ(link->id, 2);

    link.clearIf(&newer);
    EXPECT_FALSE(link);
    EXPECT_EQ(link.get(), nullptr);
}

}  // namespace
