#pragma once

#include "ui/ModalScreenLayer.h"
#include "util/RewardedVideoSession.h"
#include "util/VideoUtilDelegate.h"

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

// The revive offer, once a battle, when the base's life first runs out: revive for gems or for a
// watched video, watch a video for gems, or give up, which loses the level. The battle stands
// still under it.
class ReliveLayer : public ModalScreenLayer, public VideoUtilDelegate {
public:
    static constexpr int kRelivePrice = 20;
    static constexpr int kVideoGems = 20;
    static constexpr int kSoundRelive = 11;
    // The director runs this long after a video before its message, as the timers need it.
    static constexpr float kVideoMessageDelay = 0.1f;

    enum class VideoReward { FreeRelive, Gems };

    static ReliveLayer* create();
    bool init() override;

    virtual bool getIsGetGemStone() const { return isGetGemStone_; }
    virtual void setIsGetGemStone(bool gems) { isGetGemStone_ = gems; }
    void videoFinished(bool watched) override;

    void preLoadSource();
    void unLoadSource();
    void menuCreate();

    void toShop(engine::Ref* sender);
    void toReliveWithGemstone(engine::Ref* sender);
    void toReliveWithFree(engine::Ref* sender);
    void touchFreeGemStone(engine::Ref* sender);
    void toClose(engine::Ref* sender);

    void showGiveGemsTimer(float dt);
    void showFailVideoViewTimer(float dt);

    void onEnter() override;
    void onExit() override;

    bool isVideoPending() const { return video_.isPending(); }
    engine::Sprite* getPanel() const { return panel_; }
    engine::Label* getGemStoneLabel() const { return gemStoneLabel_; }
    engine::MenuItemSprite* getAddGemsButton() const { return addGemsButton_; }
    engine::MenuItemSprite* getReliveWithGemsButton() const { return reliveWithGemsButton_; }
    engine::MenuItemSprite* getFreeReliveButton() const { return freeReliveButton_; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton_; }
    engine::MenuItemSprite* getVideoGemsButton() const { return videoGemsButton_; }

    ReliveLayer() = default;

private:
    void createButtons();
    void createGemStoneLabel();
    void startVideo(VideoReward reward);
    void relive();
    void updateGemStoneLabel();

    bool isGetGemStone_ = false;
    // What the video that ended last was to pay, for its message.
    VideoReward lastVideo_ = VideoReward::FreeRelive;
    RewardedVideoSession<VideoReward> video_{*this};
    engine::Sprite* panel_ = nullptr;                         // a child
    engine::Label* gemStoneLabel_ = nullptr;                  // a child
    engine::MenuItemSprite* addGemsButton_ = nullptr;         // in the menu
    engine::MenuItemSprite* reliveWithGemsButton_ = nullptr;  // in the menu
    engine::MenuItemSprite* freeReliveButton_ = nullptr;      // in the menu
    engine::MenuItemSprite* closeButton_ = nullptr;           // in the menu
    engine::MenuItemSprite* videoGemsButton_ = nullptr;       // in the menu
};
