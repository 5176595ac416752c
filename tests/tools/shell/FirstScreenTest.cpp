/*
 * Launches the game on the test harness and follows the player from the main menu to level
 * selection, its settings or a level. The tests press buttons by calling the layers' touch
 * methods, step frames, and then look up the resulting screen among the running scene's children.
 * Stored progress, recorded music and the harness log serve as the evidence.
 */
#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "battle/GameManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Director.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Scene.h"
#include "engine/services/RecordingAudio.h"
#include "engine/testing/Harness.h"
#include "net/HttpClientData.h"
#include "scenes/GameHome.h"
#include "scenes/GameLevel.h"
#include "scenes/GameMain.h"
#include "storage/UserDefaultUtil.h"
#include "tools/shell/GameRunner.h"
#include "ui/SettingLayer.h"

namespace {

// Finds the first direct child of the running scene that is a T, or nullptr. Deeper layers are not
// searched, and a scene must already be running.
template <typename T>
T* runningLayer() {
    for (const auto& child : engine::Director::getInstance().getRunningScene()->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child.get())) {
            return layer;
        }
    }
    return nullptr;
}

// The launch on the shipped database and the generated resources.
class FirstScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
    }

    // Judges by the log: a line naming either cache counts as a missing picture.
    bool anyPictureMissing() const {
        return harness_.logContains("SpriteFrameCache") || harness_.logContains("TextureCache");
    }

    void launch() {
        application_.applicationDidFinishLaunching();
        harness_.step(1);
    }

    // From the main menu the launch opens, as the player does.
    void startFromTheMainMenu() {
        GameMain* menu = runningLayer<GameMain>();
        ASSERT_NE(menu, nullptr);
        menu->touchStartGame(nullptr);
        harness_.step(2);
    }

    // Declared before the application, so the harness is built first and destroyed last.
    engine::testing::Harness harness_;
    GameApplication application_;
};

TEST_F(FirstScreenTest, TheGameOpensOnTheMainMenuWhoseStartLeadsToTheFirstPagesHighestLevel) {
    // Left over from an earlier run: another page and a level of it.
    launch();
    UserDefaultUtil::setCurrPlayPageID(2);
    UserDefaultUtil::setCurrPlayPageCode("snow");
    UserDefaultUtil::setCurrPlayLevelID(7);
    // Level 4 on page 1 is what the menu should pick: index 3, counted from zero. The saved page 2
    // and level 7 must have no say.
    UserDefaultUtil::setUserLevelID(1, 4);
    launch();
    ASSERT_NE(runningLayer<GameMain>(), nullptr);
    EXPECT_EQ(runningLayer<GameLevel>(), nullptr);
    startFromTheMainMenu();

    GameLevel* level = runningLayer<GameLevel>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(UserDefaultUtil::getCurrPlayPageID(), 1);
    EXPECT_EQ(UserDefaultUtil::getCurrPlayPageCode(), "grass");
    ASSERT_FALSE(level->getLevelInfoList().empty());
    EXPECT_EQ(level->getLevelInfoList().front().pageId, 1);
    EXPECT_EQ(level->getCurrLevelIndex(), 3);
    EXPECT_EQ(level->getLevelPageView()->getPageCount(),
              static_cast<int>(level->getLevelInfoList().size()));
    EXPECT_FALSE(anyPictureMissing());
}

TEST_F(FirstScreenTest, TheFirstScreenPlaysTheMenuMusicUnlessMusicIsSwitchedOff) {
    launch();
    EXPECT_EQ(harness_.audio().currentMusic, "sound/background.mp3");
    EXPECT_EQ(harness_.audio().musicState, engine::RecordingAudio::MusicState::Playing);

    UserDefaultUtil::setOpenMusic(false);
    // Emptied so that whatever is listed afterwards was played by the second launch alone.
    harness_.audio().playedMusic.clear();
    GameApplication nextRun;
    nextRun.applicationDidFinishLaunching();
    harness_.step(1);
    EXPECT_NE(runningLayer<GameMain>(), nullptr);
    EXPECT_TRUE(harness_.audio().playedMusic.empty());
    EXPECT_NE(harness_.audio().musicState, engine::RecordingAudio::MusicState::Playing);
}

TEST_F(FirstScreenTest, EveryPictureOfLevelSelectionAndItsSettingsIsGenerated) {
    UserDefaultUtil::setUserLevelID(1, 3);
    launch();
    startFromTheMainMenu();
    GameLevel* level = runningLayer<GameLevel>();
    ASSERT_NE(level, nullptr);
    // One call more than the way from the first page to the last takes, so turning past the end is
    // tried too.
    for (int page = 0; page < level->getLevelPageView()->getPageCount(); ++page) {
        level->toNextPage(nullptr);
    }
    level->toSetting(nullptr);
    harness_.step(1);
    ASSERT_NE(runningLayer<SettingLayer>(), nullptr);
    // The message is evaluated on failure alone, when the log has at least one line, so front()
    // never meets an empty log.
    EXPECT_FALSE(anyPictureMissing()) << harness_.logLines().front();
}

TEST_F(FirstScreenTest, EveryPictureOfTheMainMenuAndWhatItLaysOverItselfIsGenerated) {
    launch();
    GameMain* menu = runningLayer<GameMain>();
    ASSERT_NE(menu, nullptr);
    menu->touchShare(nullptr);
    menu->showLoading();
    // The count is handed over directly, so the menu's answer to newer waves is drawn with no
    // server involved.
    menu->dataRequestCompleted(HttpClientData::kTagTFLevelMonsterCount, 12);
    harness_.advance(2);
    EXPECT_FALSE(anyPictureMissing()) << harness_.logLines().front();
}

TEST_F(FirstScreenTest, ALevelAskedForOnTheCommandLineStillStartsDirectly) {
    launch();
    ASSERT_TRUE(GameRunner::startLevel(5));
    harness_.advance(1);
    EXPECT_EQ(runningLayer<GameLevel>(), nullptr);
    ASSERT_NE(runningLayer<GameHome>(), nullptr);
    EXPECT_EQ(GameManager::getInstance()->getCurrLevelInfo().levelNum, 5);
}

}  // namespace
