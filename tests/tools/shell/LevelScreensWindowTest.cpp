#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlScreenCapture.h"
#include "engine/base/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/testing/Harness.h"
#include "scenes/GameLevel.h"
#include "storage/UserDefaultUtil.h"
#include "tests/engine/backend/sdl/XvfbDisplay.h"
#include "ui/SettingLayer.h"

namespace {

using Pixel = std::array<int, 4>;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTolerance = 40;

Pixel pixelOf(const engine::Image& image, int x, int y) {
    std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

bool near(const Pixel& a, const Pixel& b) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > kTolerance) {
            return false;
        }
    }
    return true;
}

std::string show(const Pixel& p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) +
           ")";
}

// Many colours, none of them covering most of the picture.
void expectNotBlank(const engine::Image& image) {
    std::map<uint32_t, int> colours;
    for (std::size_t at = 0; at < image.pixels.size(); at += 4) {
        ++colours[(image.pixels[at] << 16) | (image.pixels[at + 1] << 8) | image.pixels[at + 2]];
    }
    int commonest = 0;
    for (const auto& [colour, count] : colours) {
        commonest = std::max(commonest, count);
    }
    EXPECT_GT(colours.size(), 256u);
    EXPECT_LT(commonest, image.width * image.height / 2);
}

// The screens of level selection drawn by the game's own window (hidden, on a private X server),
// from the generated resources, and saved as the --screenshot option saves them.
class LevelScreensWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_TEST_REQUIRE_XVFB();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
        window_ = engine::SdlBackend::create({"level screens", kWidth, kHeight, false, true});
        ASSERT_NE(window_, nullptr);
        engine::Director::getInstance().setBackend(window_.get());
        application_.applicationDidFinishLaunching();
        harness_.step(2);
    }

    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setBackend(&harness_.backend());
        window_.reset();
    }

    // Saves the screen under gtest's temporary directory (kept, to be looked at) and reads it
    // back.
    engine::Image screenshot(const std::string& name) {
        const std::string path = ::testing::TempDir() + "hearthward-" + name + ".png";
        engine::SdlScreenCapture capture(*window_);
        EXPECT_TRUE(capture.capture(path));
        std::vector<unsigned char> bytes = engine::FileUtils::getInstance().getDataFromFile(path);
        std::optional<engine::Image> image =
            engine::PngCodec::decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_TRUE(image);
        return image ? *image : engine::Image{};
    }

    // Compares points of a sheet frame drawn unscaled, centred on the screen point `centre`,
    // with the frame's own pixels (two texture pixels a point). Points where the frame is not
    // opaque are skipped; the number of opaque points that match is returned.
    static int matchingPanelPoints(const engine::Image& shot, const std::string& frameName,
                                   engine::Vec2 centre,
                                   const std::vector<engine::Vec2>& framePoints, int* opaque) {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance().findSpriteFrame(frameName);
        EXPECT_NE(frame, nullptr) << frameName;
        if (!frame) {
            return 0;
        }
        const engine::Image& texture = frame->getTexture()->getImage();
        const engine::Rect rect = frame->getRect();
        const engine::Size points(rect.size.width / 2, rect.size.height / 2);
        int matching = 0;
        *opaque = 0;
        for (const engine::Vec2& point : framePoints) {
            const Pixel own = pixelOf(texture, static_cast<int>(rect.origin.x + 2 * point.x),
                                      static_cast<int>(rect.origin.y + 2 * point.y));
            if (own[3] != 255) {
                continue;
            }
            ++*opaque;
            const int x = static_cast<int>(centre.x - points.width / 2 + point.x);
            const int y = static_cast<int>(kHeight - centre.y - points.height / 2 + point.y);
            const Pixel drawn = pixelOf(shot, x, y);
            if (near(drawn, own)) {
                ++matching;
            } else {
                ADD_FAILURE() << frameName << " at " << point.x << ", " << point.y << " shows "
                              << show(drawn) << " instead of " << show(own);
            }
        }
        return matching;
    }

    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> window_;
    GameApplication application_;
};

TEST_F(LevelScreensWindowTest, LevelSelectionShowsTheCardOfTheOpenedLevel) {
    // The next run, after a page won with three stars on its last level.
    UserDefaultUtil::setIsAllPassLevel(1, true);
    UserDefaultUtil::setUserLevelID(1, 12);
    UserDefaultUtil::setUserLevelStar(1, 12, 3);
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    harness_.step(1);
    GameApplication nextRun;
    nextRun.applicationDidFinishLaunching();
    harness_.step(2);
    GameLevel* level = nullptr;
    for (const auto& child : engine::Director::getInstance().getRunningScene()->getChildren()) {
        level = level ? level : dynamic_cast<GameLevel*>(child.get());
    }
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->getCurrLevelIndex(), 11);
    engine::Image shot = screenshot("level-selection");
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    expectNotBlank(shot);

    // The wooden border of the 380 x 520 card, left and right of its map window and below it,
    // clear of the wave count.
    int opaque = 0;
    const int matching =
        matchingPanelPoints(shot, "level_map_bg.png", {512, 384},
                            {{24, 200}, {356, 300}, {12, 500}, {356, 470}}, &opaque);
    EXPECT_GE(opaque, 3);
    EXPECT_EQ(matching, opaque);
}

TEST_F(LevelScreensWindowTest, TheSettingsPanelLiesOverAShadedLevelSelection) {
    engine::Image before = screenshot("level-selection-under-settings");
    GameLevel* level = nullptr;
    for (const auto& child : engine::Director::getInstance().getRunningScene()->getChildren()) {
        level = level ? level : dynamic_cast<GameLevel*>(child.get());
    }
    ASSERT_NE(level, nullptr);
    level->toSetting(nullptr);
    harness_.step(2);
    engine::Image shot = screenshot("settings");
    ASSERT_EQ(shot.width, kWidth);
    expectNotBlank(shot);

    // The 500 x 440 panel's wood, beside the rows of switches and below them.
    int opaque = 0;
    const int matching =
        matchingPanelPoints(shot, "setting_bg.png", {512, 384},
                            {{22, 250}, {478, 250}, {60, 400}, {440, 400}}, &opaque);
    EXPECT_GE(opaque, 3);
    EXPECT_EQ(matching, opaque);

    // Outside the panel the screen shows through the half-black shade.
    const Pixel under = pixelOf(before, 100, 600);
    const Pixel shaded = pixelOf(shot, 100, 600);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(shaded[i], under[i] / 2, 8) << "channel " << i;
    }
}

// The window's own sound: the menu music that the first screen starts on SDL_mixer (on SDL's
// dummy driver) falls silent in the frame the music switch is pressed, and comes back with it.
TEST(LevelScreensSoundTest, SwitchingMusicOffSilencesTheTrackAtOnce) {
    engine::testing::Harness harness;
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
    std::unique_ptr<engine::SdlAudio> owned = engine::SdlAudio::create();
    ASSERT_NE(owned, nullptr);
    engine::SdlAudio& audio = *owned;
    engine::Audio::setInstance(std::move(owned));
    GameApplication application;
    application.applicationDidFinishLaunching();
    harness.step(1);
    ASSERT_TRUE(audio.isBackgroundMusicPlaying());

    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    GameLevel* level = nullptr;
    for (const auto& child : scene->getChildren()) {
        level = level ? level : dynamic_cast<GameLevel*>(child.get());
    }
    ASSERT_NE(level, nullptr);
    level->toSetting(nullptr);
    SettingLayer* setting = nullptr;
    for (const auto& child : scene->getChildren()) {
        setting = setting ? setting : dynamic_cast<SettingLayer*>(child.get());
    }
    ASSERT_NE(setting, nullptr);
    auto* musicSwitch = dynamic_cast<engine::MenuItemSprite*>(
        setting->getChildByTag(SettingLayer::kMenuTag)->getChildByTag(SettingLayer::kMusicOnTag));
    ASSERT_NE(musicSwitch, nullptr);
    const engine::Vec2 at = musicSwitch->getPosition();

    harness.tap(at);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    harness.step(10);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    harness.tap(at);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    engine::Director::getInstance().reset();
    engine::Audio::setInstance(nullptr);
}

}  // namespace
