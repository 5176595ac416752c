#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
class Sprite;
class Touch;
}  // namespace engine
class VolumeSlider;

// The modal settings popup: the sound and music switches of the progress store, each with its
// volume slider, the fullscreen switch and a button to go on. The director stands still while it
// is up, so a battle under it is frozen. A switch or slider takes effect at once: the store is
// written straight away, the music pauses, resumes or changes its volume, and the window leaves
// or enters fullscreen.
class SettingLayer : public engine::LayerColor {
public:
    static constexpr int kMenuTag = 9;
    static constexpr int kSoundOnTag = 10;
    static constexpr int kSoundOffTag = 11;
    static constexpr int kMusicOnTag = 12;
    static constexpr int kMusicOffTag = 13;
    static constexpr int kFullscreenOnTag = 14;
    static constexpr int kFullscreenOffTag = 15;
    // The panel never takes more of the screen's height than this.
    static constexpr float kMaxPanelHeightShare = 0.96f;

    static SettingLayer* create();
    bool init() override;

    virtual bool getIsFromHome() const { return isFromHome_; }
    virtual void setIsFromHome(bool fromHome) { isFromHome_ = fromHome; }

    void preLoadSource();
    void unLoadSource();
    void menuCreate();

    void toSound(engine::Ref* sender);
    void toSoundOff(engine::Ref* sender);
    void toMusic(engine::Ref* sender);
    void toMusicOff(engine::Ref* sender);
    void toFullscreen(engine::Ref* sender);
    void toGoBack(engine::Ref* sender);

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    void onEnter() override;
    void onExit() override;

    static std::string sheetPath();

    float getBgScale() const { return bgScale_; }
    engine::Sprite* getPanel() const { return panel_; }
    engine::MenuItemSprite* getGoBackButton() const { return goBackButton_; }
    VolumeSlider* getMusicSlider() const { return musicSlider_; }
    VolumeSlider* getSoundSlider() const { return soundSlider_; }

    SettingLayer() = default;

private:
    struct SwitchRow {
        int onTag;
        int offTag;
    };
    static constexpr SwitchRow kSoundRow{kSoundOnTag, kSoundOffTag};
    static constexpr SwitchRow kMusicRow{kMusicOnTag, kMusicOffTag};
    static constexpr SwitchRow kFullscreenRow{kFullscreenOnTag, kFullscreenOffTag};

    // The panel, shrunk to fit the screen's height when it must; returns its drawn height.
    float createPanel();
    engine::MenuItemSprite* createSwitchButton(int tag, bool showsOn,
                                               void (SettingLayer::*handler)(engine::Ref*));
    // Shows the state of a switch on both buttons of its row: the "on" side shows the "on"
    // picture while the switch is on, the "off" side the other one.
    void showSwitch(engine::Ref* pressed, const SwitchRow& row, bool on);
    static void setSwitchPicture(engine::MenuItemSprite* button, bool showsOn);
    void createSliders(float panelHeight, float musicY, float soundY);

    bool isFromHome_ = false;
    float bgScale_ = 1.0f;
    engine::Size visibleSize_;
    engine::Sprite* panel_ = nullptr;                 // a child
    engine::MenuItemSprite* goBackButton_ = nullptr;  // in the menu
    VolumeSlider* musicSlider_ = nullptr;             // a child
    VolumeSlider* soundSlider_ = nullptr;             // a child
};
