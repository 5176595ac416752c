#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "engine/assets/FileUtils.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/base/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/testing/Harness.h"
#include "scenes/GameLevel.h"
#include "scenes/GameMain.h"
#include "storage/UserDefaultUtil.h"
#include "tests/tools/shell/WindowScreenshotFixture.h"
#include "ui/SettingLayer.h"

namespace {

// The screens of level selection drawn by the game's own window, reached from the main menu.
class LevelScreensWindowTest : public WindowScreenshotFixture {
protected:
    void SetUp() override {
        WindowScreenshotFixture::SetUp();
        if (!IsSkipped()) {
            startFromTheMainMenu();
        }
    }

    void startFromTheMainMenu() {
        GameMain* menu = runningLayer<GameMain>();
        ASSERT_NE(menu, nullptr);
        menu->touchStartGame(nullptr);
        harness_.step(2);
    }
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
    startFromTheMainMenu();
    GameLevel* level = runningLayer<GameLevel>();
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
    GameLevel* level = runningLayer<GameLevel>();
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
    auto* menu = dynamic_cast<GameMain*>(
        engine::Director::getInstance().getRunningScene()->getChildren().front().get());
    ASSERT_NE(menu, nullptr);
    menu->touchStartGame(nullptr);
    harness.step(2);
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
