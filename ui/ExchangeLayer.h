#pragma once

#include <string>

#include "ui/ModalScreenLayer.h"
#include "util/RewardedVideoSession.h"
#include "util/VideoUtilDelegate.h"

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

// The skill exchange: a bundle of one skill's charges for gems or for a watched video, or gems
// for a watched video. The battle stands still while it is open; it stays open after an exchange.
class ExchangeLayer : public ModalScreenLayer, public VideoUtilDelegate {
public:
    static constexpr int kIce = 1;
    static constexpr int kBomb = 2;
    static constexpr int kBigBomb = 3;
    static constexpr int kPrice = 20;
    static constexpr int kVideoGems = 20;
    // The panel never takes more of the screen's height than this.
    static constexpr double kMaxPanelHeightShare = 0.96;
    // The director runs this long after a video before its message, as the timers need it.
    static constexpr float kVideoMessageDelay = 0.1f;

    enum class VideoReward { FreeBundle, Gems };

    // Null for a kind other than ice, bomb or big bomb.
    static ExchangeLayer* create(int type);
    bool initWithExchangeType(int type);

    virtual int getExchangeType() const { return exchangeType_; }
    virtual void setExchangeType(int type) { exchangeType_ = type; }
    virtual bool getIsGetGemStone() const { return isGetGemStone_; }
    virtual void setIsGetGemStone(bool gems) { isGetGemStone_ = gems; }
    void videoFinished(bool watched) override;

    void preLoadSource();
    void unLoadSource();
    void menuCreate();

    void toShop(engine::Ref* sender);
    void toExchangeWithGemstone(engine::Ref* sender);
    void toExchangeWithFree(engine::Ref* sender);
    void toClose(engine::Ref* sender);
    void touchFreeGemStone(engine::Ref* sender);

    // Grants the bundle and says so.
    void toExchange();
    void updateValueUI();
    void showSucceedVideoViewTimer(float dt);
    void showFailVideoViewTimer(float dt);

    void onEnter() override;
    void onExit() override;

    // The sheet of a kind's pictures; empty for an unknown kind.
    static std::string sheetPath(int type);

    bool isVideoPending() const { return video_.isPending(); }
    float getBgScale() const { return bgScale_; }
    engine::Sprite* getPanel() const { return panel_; }
    engine::Label* getGemStoneLabel() const { return gemStoneLabel_; }
    engine::MenuItemSprite* getGemsButton() const { return gemsButton_; }
    engine::MenuItemSprite* getExchangeButton() const { return exchangeButton_; }
    engine::MenuItemSprite* getFreeButton() const { return freeButton_; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton_; }
    engine::MenuItemSprite* getVideoGemsButton() const { return videoGemsButton_; }

    ExchangeLayer() = default;

private:
    void createPanel();
    void createButtons();
    void createGemStoneLabel();
    void startVideo(VideoReward reward);
    void grantBundle();
    void grantVideoReward();
    void showExchangedMessage();

    int exchangeType_ = 0;
    bool isGetGemStone_ = false;
    float bgScale_ = 1.0f;
    // What the video that ended last was to pay, for its follow-up.
    VideoReward lastVideo_ = VideoReward::FreeBundle;
    RewardedVideoSession<VideoReward> video_{*this};
    engine::Sprite* panel_ = nullptr;                    // a child
    engine::Label* gemStoneLabel_ = nullptr;             // a child
    engine::MenuItemSprite* gemsButton_ = nullptr;       // in the menu
    engine::MenuItemSprite* exchangeButton_ = nullptr;   // in the menu
    engine::MenuItemSprite* freeButton_ = nullptr;       // in the menu
    engine::MenuItemSprite* closeButton_ = nullptr;      // in the menu
    engine::MenuItemSprite* videoGemsButton_ = nullptr;  // in the menu
};
