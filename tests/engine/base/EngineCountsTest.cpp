/*
 * Compares snapshots of the engine's object counts taken before, while and after a known set of
 * objects is held. Checks are relative to the first snapshot, so objects that already exist do not
 * matter.
 */
#include "engine/base/EngineCounts.h"

#include <gtest/gtest.h>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

TEST(EngineCountsTest, CountsWhatIsHeldAndNothingOnceItIsLetGo) {
    testing::Harness harness;
    const EngineCounts before = EngineCounts::take();
    {
        RefPtr<Node> first = Node::create();
        RefPtr<Node> second = Node::create();
        first->addChild(Node::create());
        RefPtr<Texture> texture = Texture::create(Image{1, 1, {0, 0, 0, 0}});
        SpriteFrameCache::getInstance().addSpriteFrame(
            SpriteFrame::create(texture.get(), {0, 0, 1, 1}), "counted.png");
        auto* listener = Director::getInstance().getEventDispatcher().addCustomEventListener(
            "counted", [](EventCustom*) {});

        const EngineCounts held = EngineCounts::take();
        // The third node is the unnamed child, held by first.
        EXPECT_EQ(held.nodes, before.nodes + 3);
        EXPECT_EQ(held.frames, before.frames + 1);
        EXPECT_EQ(held.listeners, before.listeners + 1);
        // A texture made straight from an image leaves this count unchanged, even while a
        // reference and a frame use it.
        EXPECT_EQ(held.textures, before.textures);
        EXPECT_NE(held.describe(), before.describe());

        // Leaving the block drops only the local references; the cache entry and the listener have
        // to be removed explicitly.
        SpriteFrameCache::getInstance().removeSpriteFrameByName("counted.png");
        Director::getInstance().getEventDispatcher().removeEventListener(listener);
    }
    // The frame's end lets the pool's references go.
    harness.step();
    EXPECT_EQ(EngineCounts::take(), before);
}

}  // namespace
}  // namespace engine
