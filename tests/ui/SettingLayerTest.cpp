/*
 * Opens the settings popup over a scene, works its switches and sliders by touch, and checks that
 * each change shows at once in the popup, in the store and in the recording audio or window
 * service. The fixture adds helpers that open the popup, find a button by its tag and read which
 * picture it shows. Further tests cover the layout, the hold on the scene below and the return of
 * the settings after a restart. The last one follows the switches out of the popup through a
 * battle start. While the popup is up the director is paused, so time passes for the scene only
 * after the Back button.
 */
#include "ui/SettingLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/TolvaSoundUtil.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/UserDefault.h"
#include "scenes/GameLoad.h"
#include "storage/UserDefaultUtil.h"
#include "tests/scenes/LevelSelectionFixture.h"
#include "ui/VolumeSlider.h"
#include "util/Config.h"

namespace {

using MusicState = engine::RecordingAudio::MusicState;

class SettingLayerTest : public LevelSelectionFixture {
protected:
    // The origin is set before the popup joins the scene. At z-order 2 it lies above the layer
    // that addLayerBelow(1) puts in. The scene holds the popup, so the pointer must not be used
    // once it is removed.
    SettingLayer* openSetting(bool fromHome = false) {
        SettingLayer* setting = SettingLayer::create();
        setting->setIsFromHome(fromHome);
        scene_->addChild(setting, 2);
        return setting;
    }

    // Gives null when the popup has no menu, or when the child under the tag is no MenuItemSprite.
    // The callers use the result unchecked, so a tag must belong to a button that is there.
    static engine::MenuItemSprite* button(SettingLayer* setting, int tag) {
        engine::Node* menu = setting->getChildByTag(SettingLayer::kMenuTag);
        return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(tag)) : nullptr;
    }

    // Whether a button shows the "on" picture (normal and pressed alike).
    static bool showsOn(engine::MenuItemSprite* item) {
        auto& frames = engine::SpriteFrameCache::getInstance();
        auto frameOf = [](engine::Node* image) {
            return dynamic_cast<engine::Sprite*>(image)->getSpriteFrame();
        };
        // Frames are compared by address: the cache hands out one object per name. Any frame other
        // than the "on" one counts as off.
        engine::SpriteFrame* shown = frameOf(item->getNormalImage());
        // Checked on each call, so a button whose pressed picture lags behind the normal one fails
        // whichever test looks at it.
        EXPECT_EQ(frameOf(item->getSelectedImage()), shown);
        return shown == frames.findSpriteFrame("setting_switch_on.png");
    }

    void tapTag(SettingLayer* setting, int tag) { tapButton(harness_, button(setting, tag)); }
};

// The two sides of a row do not mean "set on" and "set off": a tap on either one turns the switch
// over. Each row of the table also states the other switch, which must stay as it was.
TEST_F(SettingLayerTest, EitherSideFlipsItsSwitchAndBothPicturesOfTheRowFollow) {
    struct Case {
        const char* name;
        int pressed;
        bool soundBefore;
        bool musicBefore;
        bool soundAfter;
        bool musicAfter;
        // The click follows the sound switch as it stood before the tap. Turning sound off is
        // therefore still heard, while turning it on is silent.
        bool clickHeard;
    };
    const Case cases[] = {
        {"sound off by its on side", SettingLayer::kSoundOnTag, true, true, false, true, true},
        {"sound off by its off side", SettingLayer::kSoundOffTag, true, true, false, true, true},
        {"sound on by its on side", SettingLayer::kSoundOnTag, false, true, true, true, false},
        {"sound on by its off side", SettingLayer::kSoundOffTag, false, true, true, true, false},
        {"music off by its on side", SettingLayer::kMusicOnTag, true, true, true, false, true},
        {"music on by its off side", SettingLayer::kMusicOffTag, true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaultUtil::setOpenSound(c.soundBefore);
        UserDefaultUtil::setOpenMusic(c.musicBefore);
        SettingLayer* setting = openSetting();
        // Leaves just the effects of the tap to be counted.
        harness_.audio().playedEffects.clear();

        tapTag(setting, c.pressed);
        EXPECT_EQ(UserDefaultUtil::isOpenSound(), c.soundAfter);
        EXPECT_EQ(UserDefaultUtil::isOpenMusic(), c.musicAfter);
        EXPECT_EQ(effectsPlayed(SOUND_FILE_ONCLICK), c.clickHeard ? 1 : 0);
        // The "on" picture marks the side that is in force. With sound off, the off side is the
        // one that carries it, so the two sides of a row are always opposite.
        EXPECT_EQ(showsOn(button(setting, SettingLayer::kSoundOnTag)), c.soundAfter);
        EXPECT_EQ(showsOn(button(setting, SettingLayer::kSoundOffTag)), !c.soundAfter);
        EXPECT_EQ(showsOn(button(setting, SettingLayer::kMusicOnTag)), c.musicAfter);
        EXPECT_EQ(showsOn(button(setting, SettingLayer::kMusicOffTag)), !c.musicAfter);
        setting->removeFromParent();
    }
}

// The same side is tapped twice, which first pauses and then resumes. One entry in playedMusic
// shows that the track went on and was not started anew.
TEST_F(SettingLayerTest, SwitchingMusicOffStopsTheTrackAtOnceAndOnResumesIt) {
    UserDefaultUtil::setOpenMusic(true);
    TolvaSoundUtil::playMusic(0);
    ASSERT_EQ(harness_.audio().musicState, MusicState::Playing);
    SettingLayer* setting = openSetting();

    tapTag(setting, SettingLayer::kMusicOnTag);
    EXPECT_EQ(harness_.audio().musicState, MusicState::Paused);
    tapTag(setting, SettingLayer::kMusicOnTag);
    EXPECT_EQ(harness_.audio().musicState, MusicState::Playing);
    EXPECT_EQ(harness_.audio().playedMusic.size(), 1u);
}

// One tap on each row leaves both switches off, whichever side was used, since both are on when
// the popup opens.
TEST_F(SettingLayerTest, TheSwitchesSurviveARestartOfTheProcess) {
    SettingLayer* setting = openSetting();
    tapTag(setting, SettingLayer::kSoundOnTag);
    tapTag(setting, SettingLayer::kMusicOffTag);
    tapButton(harness_, setting->getGoBackButton());

    // The next run reads the file and goes through the launch's seeding and resets.
    engine::UserDefault& store = engine::UserDefault::getInstance();
    // Reading the same file again stands for the new process: a switch that had not been written
    // to it would be lost here.
    store.open(store.getFilePath());
    // init() also runs at each launch and must not put its defaults over values already stored.
    UserDefaultUtil::init();
    EXPECT_FALSE(UserDefaultUtil::isOpenSound());
    EXPECT_FALSE(UserDefaultUtil::isOpenMusic());
    SettingLayer* reopened = openSetting();
    EXPECT_FALSE(showsOn(button(reopened, SettingLayer::kSoundOnTag)));
    EXPECT_TRUE(showsOn(button(reopened, SettingLayer::kSoundOffTag)));
    EXPECT_FALSE(showsOn(button(reopened, SettingLayer::kMusicOnTag)));
}

TEST_F(SettingLayerTest, ASliderSetsItsVolumeAtOnceStoresItAndHearsItInTheNextSound) {
    struct Case {
        const char* name;
        bool music;
        int from, to;
    };
    for (const Case& c :
         {Case{"MusicDown", true, 100, 30}, Case{"MusicUp", true, 10, 85},
          Case{"SoundToSilence", false, 100, 0}, Case{"SoundBackToFull", false, 0, 100}}) {
        SCOPED_TRACE(c.name);
        UserDefaultUtil::setOpenSound(true);
        // The volume not under test stays at 100, so a slider that moved the wrong one would be
        // noticed.
        UserDefaultUtil::setMusicVolume(c.music ? c.from : 100);
        UserDefaultUtil::setSoundVolume(c.music ? 100 : c.from);
        SettingLayer* setting = openSetting();
        VolumeSlider* slider = c.music ? setting->getMusicSlider() : setting->getSoundSlider();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->getVolume(), c.from) << "shows the stored volume";
        // From the knob where it stands to the new place, as a finger drags it.
        harness_.touchDown(slider->worldPointOf(c.from));
        harness_.touchMove(slider->worldPointOf(c.to));
        harness_.touchUp(slider->worldPointOf(c.to));

        EXPECT_EQ(slider->getVolume(), c.to);
        EXPECT_EQ(c.music ? UserDefaultUtil::getMusicVolume() : UserDefaultUtil::getSoundVolume(),
                  c.to);
        if (c.music) {
            // The store keeps whole percent and the audio service takes 0 to 1: a drag to 30 gives
            // 0.3.
            EXPECT_FLOAT_EQ(harness_.audio().musicVolume, c.to / 100.0f);
        } else {
            harness_.audio().playedEffects.clear();
            TolvaSoundUtil::playSound(4);
            ASSERT_EQ(harness_.audio().playedEffects.size(), 1u);
            // This sound has a volume of 0.6 of its own, which the slider scales: 100 leaves 0.6.
            // At 0 the effect is still sent, with volume 0, hence the single entry asserted above.
            EXPECT_FLOAT_EQ(harness_.audio().playedEffects[0].volume, 0.6f * c.to / 100.0f);
        }
        EXPECT_TRUE(engine::Director::getInstance().isPaused()) << "nothing under it moved";
        setting->removeFromParent();
    }
}

// Each tap changes the state: the on side first, then the off side, then the on side again.
TEST_F(SettingLayerTest, TheFullscreenSwitchSwitchesTheWindowAtOnceAndIsStored) {
    UserDefaultUtil::setFullscreen(false);
    SettingLayer* setting = openSetting();
    EXPECT_FALSE(showsOn(button(setting, SettingLayer::kFullscreenOnTag)));
    for (const bool expected : {true, false, true}) {
        tapTag(setting,
               expected ? SettingLayer::kFullscreenOnTag : SettingLayer::kFullscreenOffTag);
        EXPECT_EQ(harness_.windowMode().isFullscreen(), expected);
        EXPECT_EQ(UserDefaultUtil::isFullscreen(), expected);
        EXPECT_EQ(showsOn(button(setting, SettingLayer::kFullscreenOnTag)), expected);
        EXPECT_EQ(showsOn(button(setting, SettingLayer::kFullscreenOffTag)), !expected);
    }
    // Three taps make three requests. Neither storing the first value nor opening the popup may
    // ask the window for anything.
    EXPECT_EQ(harness_.windowMode().requests(), (std::vector<bool>{true, false, true}));
}

// Out-of-range values read back as the nearest end: -20 as 0 and 250 as 100. The ends themselves
// and 55 come back unchanged.
TEST_F(SettingLayerTest, StoredVolumesStayWithinTheirRange) {
    for (const auto& [stored, read] : {std::pair{-20, 0}, std::pair{0, 0}, std::pair{55, 55},
                                       std::pair{100, 100}, std::pair{250, 100}}) {
        UserDefaultUtil::setMusicVolume(stored);
        UserDefaultUtil::setSoundVolume(stored);
        EXPECT_EQ(UserDefaultUtil::getMusicVolume(), read) << stored;
        EXPECT_EQ(UserDefaultUtil::getSoundVolume(), read) << stored;
    }
}

TEST_F(SettingLayerTest, WhileItIsUpTheDirectorStandsStillAndNothingUnderItIsTouched) {
    addLayerBelow(1);
    for (bool fromHome : {false, true}) {
        SCOPED_TRACE(fromHome ? "from the battle" : "from level selection");
        touchesBelow_ = 0;
        int ticks = 0;
        // The callback runs each frame and holds a reference to the local counter, so it must be
        // unscheduled before the loop body ends. That also frees the key "tick" for the next
        // round.
        scene_->schedule([&ticks](float) { ++ticks; }, 0, "tick");
        SettingLayer* setting = openSetting(fromHome);
        EXPECT_EQ(setting->getIsFromHome(), fromHome);
        // A whole second passes without one tick: the pause holds the scene, not just the touches.
        harness_.advance(1);
        EXPECT_EQ(ticks, 0);
        // One tap lies in the corner and one in the middle of the screen, so the popup must take
        // touches over its whole area and not just on its panel.
        harness_.tap({10, 10});
        harness_.tap({512, 384});
        EXPECT_EQ(touchesBelow_, 0);

        tapButton(harness_, setting->getGoBackButton());
        EXPECT_FALSE(engine::Director::getInstance().isPaused());
        EXPECT_EQ(findChild<SettingLayer>(scene_), nullptr);
        // Going back also releases the sprite sheet of the popup; it is loaded again at the next
        // opening.
        EXPECT_FALSE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(
            SettingLayer::sheetPath()));
        harness_.advance(0.5);
        EXPECT_GT(ticks, 0);
        // The corner tap that was swallowed before now arrives, and exactly once.
        harness_.tap({10, 10});
        EXPECT_EQ(touchesBelow_, 1);
        scene_->unschedule("tick");
    }
}

// A panel may take 0.96 of the screen height, 737.28 of 768. One of 440 keeps its size; one of
// 1000 is drawn at 0.73728.
TEST_F(SettingLayerTest, ATallPanelShrinksToTheScreenAndTheButtonsFollowItsDrawnHeight) {
    struct Case {
        float panelHeight;
        float scale;
    };
    for (const Case& c : {Case{440, 1.0f}, Case{1000, 0.96f * 768 / 1000}}) {
        SCOPED_TRACE("panel " + std::to_string(c.panelHeight));
        // The frames of the former sheet must go first, or the popup would find them in the cache
        // and show a panel of the old height.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        writeSettingSheet(c.panelHeight);
        SettingLayer* setting = openSetting();
        EXPECT_FLOAT_EQ(setting->getBgScale(), c.scale);
        EXPECT_FLOAT_EQ(setting->getPanel()->getScaleY(), c.scale);
        // The rows follow the drawn height, while the columns go by the switch width, which is not
        // scaled. The music row lies at 467.6 for the small panel and at about 524.1 for the tall
        // one.
        const float B = c.panelHeight * c.scale;
        const float onX = 512 - 0.5f * kSwitchWidth;
        const float offX = 512 + 1.8f * kSwitchWidth;
        EXPECT_EQ(button(setting, SettingLayer::kMusicOnTag)->getPosition(),
                  engine::Vec2(onX, 384 + 0.19f * B));
        EXPECT_EQ(button(setting, SettingLayer::kMusicOffTag)->getPosition(),
                  engine::Vec2(offX, 384 + 0.19f * B));
        EXPECT_EQ(button(setting, SettingLayer::kSoundOnTag)->getPosition(),
                  engine::Vec2(onX, 384 + 0.065f * B));
        EXPECT_EQ(button(setting, SettingLayer::kSoundOffTag)->getPosition(),
                  engine::Vec2(offX, 384 + 0.065f * B));
        EXPECT_EQ(setting->getGoBackButton()->getPosition(), engine::Vec2(512, 384 - 0.15f * B));
        setting->removeFromParent();
    }
}

// Sound and music switched off in the popup, then a visit to level selection, a page turn and a
// whole start of a battle: nothing of it reaches the audio service as something to play.
TEST_F(SettingLayerTest, WithBothSwitchesOffNothingIsPlayedAnywhere) {
    UserDefaultUtil::setUserLevelID(kPageId, 3);
    UserDefaultUtil::setCurrPlayLevelID(1);
    updateLevel(2, "open_prompt = 0");
    writeMapSheet(2);
    // A track is playing before the switch is used, so the pause asserted below is the work of the
    // popup.
    TolvaSoundUtil::playMusic(0);
    GameLevel* level = openLevelSelection();
    harness_.tap({1024 - 0.7f * 84, 768 - 0.7f * 84});
    SettingLayer* setting = findChild<SettingLayer>(running());
    ASSERT_NE(setting, nullptr);
    tapTag(setting, SettingLayer::kSoundOnTag);
    tapTag(setting, SettingLayer::kMusicOnTag);
    ASSERT_EQ(harness_.audio().musicState, MusicState::Paused);
    // Counted after both taps, because the first tap, made with sound still on, may itself be
    // heard.
    const std::size_t effects = harness_.audio().playedEffects.size();
    const std::size_t tracks = harness_.audio().playedMusic.size();
    tapButton(harness_, setting->getGoBackButton());

    // The index starts at 0, so one page turn from level 1 leads to index 1, which is level 2.
    swipe(-300);
    ASSERT_EQ(level->getCurrLevelIndex(), 1);
    harness_.advance(0.5);
    tapButton(harness_, level->getStartItem());
    // Waits out the loading delay and the fade, then 5 s more, so that the start of the battle has
    // time to ask for its sounds.
    harness_.advance(GameLoad::kLoadDelay + GameLoad::kFadeSeconds + 5);
    ASSERT_NE(findGameHome(), nullptr);
    EXPECT_EQ(GameManager::getInstance()->getCurrLevelInfo().levelNum, 2);
    // Back to level selection, one more place that could start music.
    engine::Director::getInstance().replaceScene(GameLevel::createScene());
    harness_.step(2);

    EXPECT_EQ(harness_.audio().playedEffects.size(), effects);
    EXPECT_EQ(harness_.audio().playedMusic.size(), tracks);
    // Paused is not demanded here: a change of scene may leave the music in another state, as long
    // as it is not playing.
    EXPECT_NE(harness_.audio().musicState, MusicState::Playing);
}

}  // namespace
