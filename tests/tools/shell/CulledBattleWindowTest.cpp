#include <gtest/gtest.h>

#include <cstddef>

#include "engine/assets/Image.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "scenes/MapLayer.h"
#include "tests/tools/shell/HeavyBattleWindowFixture.h"
#include "tools/bench/HeavyBattleStage.h"

namespace {

constexpr int kMonsters = 120;
constexpr double kBattleSeconds = 10;

// A battle of the shipped level with the most building spots, drawn from the shipped sheets in
// the game's window (hidden, on a private X server), with its map scrolled half-way, so that
// monsters, towers and map parts lie above and below the screen.
class CulledBattleWindowTest : public HeavyBattleWindowFixture {
protected:
    CulledBattleWindowTest() : HeavyBattleWindowFixture(kMonsters, kBattleSeconds) {}

    engine::Image drawn(bool culling) {
        engine::SdlRenderer& renderer = window_->getSdlRenderer();
        renderer.setCulling(culling);
        renderer.setCheckingSubtreeBoxes(true);
        renderer.beginFrame();
        engine::Director::getInstance().visitRunningScene(renderer);
        renderer.finishFrame();
        renderer.setCulling(true);
        return renderer.readPixels();
    }

    static std::size_t differingPixels(const engine::Image& a, const engine::Image& b) {
        std::size_t count = 0;
        for (std::size_t at = 0; at + 3 < a.pixels.size(); at += 4) {
            for (std::size_t channel = 0; channel < 4; ++channel) {
                if (a.pixels[at + channel] != b.pixels[at + channel]) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }
};

TEST_F(CulledBattleWindowTest, CulledAndUnculledDrawingsOfAScrolledBattleAreTheSamePixels) {
    MapLayer* map = scrollHalfWay();
    ASSERT_NE(map, nullptr);
    ASSERT_LT(map->getMinScrollOffsetY(), -kHeight / 2.0f)
        << "the map is not taller than the screen";
    ASSERT_GT(HeavyBattleStage::liveMonsters(), kMonsters / 2);

    const engine::Image unculled = drawn(false);
    const engine::DrawCounts everything = window_->getSdlRenderer().getDrawCounts();
    const engine::Image culled = drawn(true);
    const engine::DrawCounts counts = window_->getSdlRenderer().getDrawCounts();

    EXPECT_EQ(everything.nodesCulled, 0u);
    EXPECT_GT(counts.nodesCulled, 50u) << "the scrolled battle should leave much off the screen";
    // Monsters, towers and bullets off the screen are skipped with their parts.
    EXPECT_EQ(everything.subtreesCulled, 0u);
    EXPECT_GT(counts.subtreesCulled, 10u);
    EXPECT_LT(counts.nodesVisited, everything.nodesVisited);
    EXPECT_EQ(counts.staleSubtreeBoxes, 0u);
    ASSERT_EQ(culled.width, unculled.width);
    ASSERT_EQ(culled.height, unculled.height);
    ASSERT_EQ(culled.pixels.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    EXPECT_EQ(differingPixels(culled, unculled), 0u);
}

}  // namespace
