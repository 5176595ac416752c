/*
 * Builds and runs the settings popup: on/off rows for music, sound and fullscreen, two volume
 * sliders and a button that goes on with the game. init loads the language's sheet, then
 * menuCreate sizes the panel and places the controls relative to it. A press on a switch plays the
 * click, flips the stored setting, applies it where needed and lets showSwitch redraw both buttons
 * of the row. The director is paused in onEnter and resumed in onExit, which also unloads the
 * sheet.
 */
#include "ui/SettingLayer.h"

#include "battle/TolvaSoundUtil.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/WindowMode.h"
#include "storage/UserDefaultUtil.h"
#include "ui/SwallowingTouches.h"
#include "ui/VolumeSlider.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr int kClickSound = 4;
constexpr engine::Color4B kShade{0, 0, 0, 128};
constexpr const char* kSwitchOnFrame = "setting_switch_on.png";
constexpr const char* kSwitchOffFrame = "setting_switch_off.png";

// Where the switch buttons sit, as shares of the switch pictures' widths and of the panel's
// drawn height, measured from the panel's centre. The panel's captions are laid out per
// language, so the buttons follow them.
struct SwitchLayout {
    float onX;
    float offX;
    float musicY;
    float soundY;
};
// With the panel's centre at x 480 and switch pictures 100 wide, the English buttons sit at x 430
// and 660, the Chinese ones at 420 and 630.
constexpr SwitchLayout kEnglishLayout{-0.5f, 1.8f, 0.19f, 0.065f};
constexpr SwitchLayout kChineseLayout{-0.6f, 1.5f, 0.175f, 0.05f};
// The fullscreen row lies under the button that goes on, in every language; as a share of the
// panel's drawn height from its centre.
constexpr float kFullscreenY = -0.34f;
// The volume sliders' tracks, right of each row's "off" caption, in the panel's own points from
// its centre.
constexpr float kSliderLeft = 185;
// The track is 120 points long before the panel's scale is applied.
constexpr float kSliderRight = 305;

// The on picture marks the side of a row that is in force, so the "off" button wears it while the
// setting is off.
const char* switchFrame(bool showsOn) {
    return showsOn ? kSwitchOnFrame : kSwitchOffFrame;
}

}  // namespace

SettingLayer* SettingLayer::create() {
    return engine::createAutoreleased<SettingLayer>();
}

bool SettingLayer::init() {
    visibleSize_ = engine::Director::getInstance().getVisibleSize();
    if (!LayerColor::init(kShade, visibleSize_.width, visibleSize_.height)) {
        return false;
    }
    preLoadSource();
    isFromHome_ = false;
    // createPanel writes this only when it must shrink the panel, so full size is set first.
    bgScale_ = 1.0f;
    menuCreate();
    return true;
}

std::string SettingLayer::sheetPath() {
    return "themes/layer/setting/setting_" + TolvaCommentUtil::getLanguageType() + ".plist";
}

void SettingLayer::preLoadSource() {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetPath());
}

void SettingLayer::unLoadSource() {
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheetPath());
    engine::TextureCache::getInstance().removeUnusedTextures();
}

engine::MenuItemSprite* SettingLayer::createSwitchButton(
    int tag, bool showsOn, void (SettingLayer::*handler)(engine::Ref*)) {
    // Both states get the same picture, so a press shows nothing until the setting changes; each
    // needs its own sprite, since a node has one parent.
    auto* button = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName(switchFrame(showsOn)),
        engine::Sprite::createWithSpriteFrameName(switchFrame(showsOn)),
        [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    button->setTag(tag);
    return button;
}

void SettingLayer::menuCreate() {
    // B is the panel's drawn height, after scaling, so the rows keep to the captions on a shrunken
    // panel.
    const float B = createPanel();
    const engine::Vec2 panelAt = panel_->getPosition();

    // This sprite and the next are made only to measure their pictures and never join the scene.
    const float onWidth =
        engine::Sprite::createWithSpriteFrameName(kSwitchOnFrame)->getContentSize().width;
    const float offWidth =
        engine::Sprite::createWithSpriteFrameName(kSwitchOffFrame)->getContentSize().width;
    const SwitchLayout& layout =
        TolvaCommentUtil::getLanguageType() == TolvaCommentUtil::LANGUAGE_EN ? kEnglishLayout
                                                                             : kChineseLayout;
    const float onX = panelAt.x + layout.onX * onWidth;
    const float offX = panelAt.x + layout.offX * offWidth;
    const float musicY = panelAt.y + layout.musicY * B;
    const float soundY = panelAt.y + layout.soundY * B;

    const bool soundOn = UserDefaultUtil::isOpenSound();
    const bool musicOn = UserDefaultUtil::isOpenMusic();
    // Each button gets the picture for its own side, hence the negated value for the off sides:
    // with music on, the on side shows the on picture and the off side the off picture.
    auto* musicOnSide = createSwitchButton(kMusicOnTag, musicOn, &SettingLayer::toMusic);
    musicOnSide->setPosition(onX, musicY);
    auto* musicOffSide = createSwitchButton(kMusicOffTag, !musicOn, &SettingLayer::toMusicOff);
    musicOffSide->setPosition(offX, musicY);
    auto* soundOffSide = createSwitchButton(kSoundOffTag, !soundOn, &SettingLayer::toSoundOff);
    soundOffSide->setPosition(offX, soundY);
    auto* soundOnSide = createSwitchButton(kSoundOnTag, soundOn, &SettingLayer::toSound);
    soundOnSide->setPosition(onX, soundY);

    const bool fullscreen = UserDefaultUtil::isFullscreen();
    const float fullscreenY = panelAt.y + kFullscreenY * B;
    auto* fullscreenOnSide =
        createSwitchButton(kFullscreenOnTag, fullscreen, &SettingLayer::toFullscreen);
    fullscreenOnSide->setPosition(onX, fullscreenY);
    auto* fullscreenOffSide =
        createSwitchButton(kFullscreenOffTag, !fullscreen, &SettingLayer::toFullscreen);
    fullscreenOffSide->setPosition(offX, fullscreenY);

    goBackButton_ = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("setting_contiue_game.png"),
        engine::Sprite::createWithSpriteFrameName("setting_contiue_game_on.png"),
        [this](engine::Ref* sender) { toGoBack(sender); });
    goBackButton_->setPosition(visibleSize_.width / 2, panelAt.y - 0.15f * B);

    auto* menu = engine::Menu::create({musicOnSide, musicOffSide, soundOffSide, soundOnSide,
                                       fullscreenOnSide, fullscreenOffSide, goBackButton_});
    menu->setPosition(0, 0);
    addChild(menu, 1, kMenuTag);
    createSliders(B, musicY, soundY);
    listenSwallowingTouches(this);
}

void SettingLayer::createSliders(float panelHeight, float musicY, float soundY) {
    // A panel 600 high drawn at 300 gives 0.5: the track then starts 92.5 right of the centre and
    // is 60 long.
    const float scale = panelHeight / panel_->getContentSize().height;
    const float left = panel_->getPosition().x + kSliderLeft * scale;
    const float width = (kSliderRight - kSliderLeft) * scale;
    // A change stores the volume and applies it to the music as well; the sound slider below only
    // stores its value.
    musicSlider_ = VolumeSlider::create(width, UserDefaultUtil::getMusicVolume(), [](int volume) {
        UserDefaultUtil::setMusicVolume(volume);
        TolvaSoundUtil::applyMusicVolume();
    });
    musicSlider_->setPosition(left, musicY);
    addChild(musicSlider_, 2);
    soundSlider_ = VolumeSlider::create(width, UserDefaultUtil::getSoundVolume(), [](int volume) {
        UserDefaultUtil::setSoundVolume(volume);
    });
    soundSlider_->setPosition(left, soundY);
    addChild(soundSlider_, 2);
}

float SettingLayer::createPanel() {
    const float H = visibleSize_.height;
    panel_ = engine::Sprite::createWithSpriteFrameName("setting_bg.png");
    panel_->setPosition(visibleSize_.width / 2, H / 2);
    addChild(panel_, 0);
    const float panelHeight = panel_->getContentSize().height;
    // Only shrinks, never enlarges. If the share were 0.8, a screen 500 high would allow 400, so a
    // panel of 500 gets the scale 0.8 and the method returns 400.
    if (kMaxPanelHeightShare * H < panelHeight) {
        bgScale_ = kMaxPanelHeightShare * H / panelHeight;
    }
    panel_->setScale(bgScale_);
    return panelHeight * bgScale_;
}

bool SettingLayer::onTouchBegan(engine::Touch* /*touch*/) {
    // True claims the touch for this layer; the moves and the end that follow need no work.
    return true;
}

void SettingLayer::onTouchMoved(engine::Touch* /*touch*/) {}

void SettingLayer::onTouchEnded(engine::Touch* /*touch*/) {}

void SettingLayer::setSwitchPicture(engine::MenuItemSprite* button, bool showsOn) {
    button->setNormalImage(engine::Sprite::createWithSpriteFrameName(switchFrame(showsOn)));
    button->setSelectedImage(engine::Sprite::createWithSpriteFrameName(switchFrame(showsOn)));
}

// Redraws the pressed button and its partner after the setting has become the value in on. If
// music is on and its off side is pressed, on is false: pressedOnSide == on gives the off side the
// on picture, and the partner gets the off picture. Pressing the side already in force flips the
// setting too, and the same comparison holds. A sender of another type leaves both pictures as
// they were.
void SettingLayer::showSwitch(engine::Ref* pressed, const SwitchRow& row, bool on) {
    auto* button = dynamic_cast<engine::MenuItemSprite*>(pressed);
    if (!button) {
        return;
    }
    const bool pressedOnSide = button->getTag() == row.onTag;
    setSwitchPicture(button, pressedOnSide == on);
    engine::Node* menu = getChildByTag(kMenuTag);
    if (!menu) {
        return;
    }
    auto* partner = dynamic_cast<engine::MenuItemSprite*>(
        menu->getChildByTag(pressedOnSide ? row.offTag : row.onTag));
    if (!partner) {
        return;
    }
    setSwitchPicture(partner, pressedOnSide != on);
}

void SettingLayer::toSound(engine::Ref* sender) {
    // The click obeys the switch as it was: switching sound off still clicks.
    TolvaSoundUtil::playSound(kClickSound);
    UserDefaultUtil::setOpenSound(!UserDefaultUtil::isOpenSound());
    showSwitch(sender, kSoundRow, UserDefaultUtil::isOpenSound());
}

void SettingLayer::toSoundOff(engine::Ref* sender) {
    // Both sides toggle; showSwitch tells them apart by the sender's tag, so the sender must be
    // passed on.
    toSound(sender);
}

void SettingLayer::toMusic(engine::Ref* sender) {
    TolvaSoundUtil::playSound(kClickSound);
    UserDefaultUtil::setOpenMusic(!UserDefaultUtil::isOpenMusic());
    // Read back, so picture and playback follow the stored value.
    const bool on = UserDefaultUtil::isOpenMusic();
    showSwitch(sender, kMusicRow, on);
    if (on) {
        TolvaSoundUtil::resumeMusic();
    } else {
        TolvaSoundUtil::pauseMusic();
    }
}

void SettingLayer::toMusicOff(engine::Ref* sender) {
    toMusic(sender);
}

// Serves both buttons of its row; store, window and pictures all take the one value computed here.
void SettingLayer::toFullscreen(engine::Ref* sender) {
    TolvaSoundUtil::playSound(kClickSound);
    const bool on = !UserDefaultUtil::isFullscreen();
    UserDefaultUtil::setFullscreen(on);
    engine::WindowMode::getInstance().setFullscreen(on);
    showSwitch(sender, kFullscreenRow, on);
}

void SettingLayer::toGoBack(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    // Last, as removal can destroy the layer; it also leads to onExit, which resumes the director.
    removeFromParentAndCleanup(true);
}

void SettingLayer::onEnter() {
    LayerColor::onEnter();
    engine::Director::getInstance().pause();
}

void SettingLayer::onExit() {
    unLoadSource();
    engine::Director::getInstance().resume();
    LayerColor::onExit();
}
