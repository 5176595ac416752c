#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/GameApplication.h"
#include "app/GameSingletons.h"
#include "battle/BulletManager.h"
#include "battle/GameManager.h"
#include "battle/MonsterManager.h"
#include "battle/TowerManager.h"
#include "engine/assets/FileUtils.h"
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

// The heavy battle of the shipped level with the most building spots (`monsters` walking, towers
// of every kind), drawn from the shipped sheets in a game window (hidden, on a private X server)
// after `seconds` of battle. The window's director backend is the fixture's window; tests may
// open more and point the director at them.
class HeavyBattleWindowFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

protected:
    HeavyBattleWindowFixture(int monsters, double seconds) : seconds_(seconds), stage_(monsters) {}

    void SetUp() override {
        SDL_TEST_REQUIRE_XVFB();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
        window_ = engine::SdlBackend::create({"battle", kWidth, kHeight, false, true});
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
        harness_.advance(seconds_);
    }

    void TearDown() override {
        GameManager::getInstance()->setLevelCounters(nullptr);
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setBackend(&harness_.backend());
        GameSingletons::reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        closeWindows();
        window_.reset();
    }

    // Windows a test opened besides the fixture's, closed before it.
    virtual void closeWindows() {}

    // The map scrolled half-way, so that monsters, towers and map parts lie above and below the
    // screen.
    MapLayer* scrollHalfWay() {
        MapLayer* map = stage_.map();
        if (map) {
            map->setScrollViewOffset({0, map->getMinScrollOffsetY() / 2});
        }
        return map;
    }

    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> window_;
    double seconds_;
    HeavyBattleStage stage_;
};
