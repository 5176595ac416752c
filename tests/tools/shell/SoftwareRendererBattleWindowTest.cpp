#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "battle/BulletManager.h"
#include "battle/GameManager.h"
#include "battle/MonsterManager.h"
#include "battle/TowerManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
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
#include "tests/tools/shell/ScreenshotPixels.h"
#include "tools/bench/HeavyBattleStage.h"
#include "tools/shell/GameRunner.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kMonsters = 60;
constexpr double kBattleSeconds = 6;
// The two rasterisers filter and round edges their own way; the same frame stays close.
constexpr int kChannelTolerance = 48;
constexpr double kMostPixels = 0.97;

// A window whose renderer is SDL's software one, as on a machine without GL.
std::unique_ptr<engine::SdlBackend> softwareWindow() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    std::unique_ptr<engine::SdlBackend> window =
        engine::SdlBackend::create({"software battle", kWidth, kHeight, false, true});
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    return window;
}

bool isSoftware(engine::SdlBackend& window) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(window.getSdlRenderer().getSdlRenderer(), &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The heavy battle of the shipped level with the most building spots, with its map (one quad
// from a sheet taller than two screens) scrolled half-way, drawn in the window of SDL's
// default renderer and in one on SDL's software renderer.
class SoftwareRendererBattleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_TEST_REQUIRE_XVFB();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
        accelerated_ = engine::SdlBackend::create({"battle", kWidth, kHeight, false, true});
        ASSERT_NE(accelerated_, nullptr) << SDL_GetError();
        engine::Director::getInstance().setBackend(accelerated_.get());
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
        software_.reset();
        accelerated_.reset();
    }

    // Shown once through the present, as the game's frame is, then drawn again to be read back.
    static engine::Image drawnIn(engine::SdlBackend& window) {
        engine::Director::getInstance().setBackend(&window);
        engine::SdlRenderer& renderer = window.getSdlRenderer();
        renderer.beginFrame();
        engine::Director::getInstance().visitRunningScene(renderer);
        renderer.endFrame();
        renderer.beginFrame();
        engine::Director::getInstance().visitRunningScene(renderer);
        renderer.finishFrame();
        return renderer.readPixels();
    }

    // Kept under gtest's temporary directory, to be looked at.
    static void keep(const engine::Image& image, const std::string& name) {
        const std::vector<uint8_t> png = engine::PngCodec::encode(image);
        std::ofstream(::testing::TempDir() + "hearthward-" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }

    static std::size_t closePixels(const engine::Image& a, const engine::Image& b) {
        std::size_t count = 0;
        for (std::size_t at = 0; at + 3 < a.pixels.size(); at += 4) {
            const ScreenshotPixels::Pixel left{a.pixels[at], a.pixels[at + 1], a.pixels[at + 2],
                                               255};
            const ScreenshotPixels::Pixel right{b.pixels[at], b.pixels[at + 1], b.pixels[at + 2],
                                                255};
            count += ScreenshotPixels::near(left, right, kChannelTolerance) ? 1 : 0;
        }
        return count;
    }

    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> accelerated_;
    std::unique_ptr<engine::SdlBackend> software_;
    HeavyBattleStage stage_{kMonsters};
};

TEST_F(SoftwareRendererBattleWindowTest, SoftwareRendererDrawsTheBattleAsTheDefaultOneDoes) {
    MapLayer* map = stage_.map();
    ASSERT_NE(map, nullptr);
    map->setScrollViewOffset({0, map->getMinScrollOffsetY() / 2});
    const engine::Image expected = drawnIn(*accelerated_);

    software_ = softwareWindow();
    ASSERT_NE(software_, nullptr) << SDL_GetError();
    ASSERT_TRUE(isSoftware(*software_));
    const engine::Image drawn = drawnIn(*software_);
    keep(expected, "battle-default-renderer");
    keep(drawn, "battle-software-renderer");

    ASSERT_EQ(drawn.pixels.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    ASSERT_EQ(expected.pixels.size(), drawn.pixels.size());
    const ScreenshotPixels::ColourSpread spread = ScreenshotPixels::colourSpread(drawn);
    EXPECT_GT(spread.colours, 256u);
    EXPECT_LT(spread.commonest, kWidth * kHeight / 2);
    const std::size_t close = closePixels(drawn, expected);
    EXPECT_GE(static_cast<double>(close), kMostPixels * kWidth * kHeight)
        << close << " of " << kWidth * kHeight << " pixels are close";
}

}  // namespace
