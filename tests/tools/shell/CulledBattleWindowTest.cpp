#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "battle/BulletManager.h"
#include "battle/GameManager.h"
#include "battle/MonsterManager.h"
#include "battle/TowerManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"
#include "engine/testing/Harness.h"
#include "scenes/GameHome.h"
#include "scenes/GameLoad.h"
#include "scenes/MapLayer.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tests/engine/backend/sdl/XvfbDisplay.h"
#include "tools/bench/HeavyBattleStage.h"
#include "tools/shell/GameRunner.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kMonsters = 120;
constexpr double kBattleSeconds = 10;

// A battle of the shipped level with the most building spots, drawn from the shipped sheets in
// the game's window (hidden, on a private X server), with its map scrolled half-way, so that
// monsters, towers and map parts lie above and below the screen.
class CulledBattleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_TEST_REQUIRE_XVFB();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
        window_ = engine::SdlBackend::create({"culled battle", kWidth, kHeight, false, true});
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        engine::Director::getInstance().setBackend(window_.get());
        GameApplication().preLoadSource();
        DBUtil::getInstance()->initDB();
        UserDefaultUtil::init();
        UserDefaultUtil::setCurrPlayPageID(GameRunner::kFirstPageId);
        UserDefaultUtil::setCurrPlayPageCode(GameRunner::kFirstPageCode);
        const int level = HeavyBattleStage::loadTwoPathLevel();
        ASSERT_GT(level, 0);
        UserDefaultUtil::setCurrPlayLevelID(level);
        GameLoad::create()->preLoadSource();
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
            GameHome::levelSheetPath(level));
        stage_.build(0);
        harness_.step();
        stage_.placeTowers();
        harness_.advance(kBattleSeconds);
    }

    void TearDown() override {
        GameManager::getInstance()->setLevelCounters(nullptr);
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setBackend(&harness_.backend());
        BulletManager::getInstance()->clearManager();
        TowerManager::getInstance()->clearManager();
        MonsterManager::getInstance()->clearManager();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        window_.reset();
    }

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

    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> window_;
    HeavyBattleStage stage_{kMonsters};
};

TEST_F(CulledBattleWindowTest, CulledAndUnculledDrawingsOfAScrolledBattleAreTheSamePixels) {
    MapLayer* map = stage_.map();
    ASSERT_NE(map, nullptr);
    ASSERT_LT(map->getMinScrollOffsetY(), -kHeight / 2.0f)
        << "the map is not taller than the screen";
    map->setScrollViewOffset({0, map->getMinScrollOffsetY() / 2});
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
