#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"
#include "net/HttpClientDataDelegate.h"
#include "ui/PopWinLayerDelegate.h"
#include "ui/ScreenUtilDelegate.h"
#include "ui/ShareLayerDelegate.h"
#include "util/RewardedVideoSession.h"
#include "util/VideoUtilDelegate.h"

namespace engine {
class MenuItemSprite;
class Ref;
class Scene;
class Sprite;
}  // namespace engine

// The main menu: the title, start, share and a rewarded video that pays gems. While it is open
// it holds the start-up conversation with the web API: the version check, then (once a run) the
// count of newer wave rows with an offer to download them, a modal loading animation while the
// download runs, and two seconds after the version answer a chance for a promotional screen.
// Each visit is a new menu and asks for the version again. Leaving, by the start button or any
// other way, withdraws it from the web client and the video, and ends a download still running.
class GameMain : public engine::Layer,
                 public HttpClientDataDelegate,
                 public PopWinLayerDelegate,
                 public ShareLayerDelegate,
                 public VideoUtilDelegate,
                 public ScreenUtilDelegate {
public:
    static constexpr int kLoadingTag = 50;
    static constexpr int kMenuZOrder = 2;
    static constexpr int kLoadingZOrder = 2;
    static constexpr int kPopWinZOrder = 3;
    static constexpr int kShareZOrder = 5;
    static constexpr int kVideoGems = 20;
    static constexpr float kScreenDelay = 2.0f;
    static constexpr float kMessageDelay = 0.2f;
    static constexpr float kLoadingFrameSeconds = 0.5f;
    static constexpr float kVideoButtonFrameSeconds = 1.0f;
    static constexpr const char* kDownloadPromptTag = "tflevelmonster_download";

    static engine::Scene* createScene();
    static GameMain* create();
    bool init() override;

    void preLoadSource();
    void menuCreate();
    void unLoadSource();
    void onEnter() override;
    void onExit() override;

    void touchStartGame(engine::Ref* sender);
    void touchShare(engine::Ref* sender);
    void touchFreeGemStone(engine::Ref* sender);

    // The loading animation takes every touch while it shows.
    void showLoading();
    void hiddenLoading();
    void showScreenTimer(float dt);
    void showGiveGemsTimer(float dt);
    void showFailVideoViewTimer(float dt);

    void dataRequestCompleted(std::string tag) override;
    void dataRequestCompleted(std::string tag, int count) override;
    void screenUtilShowPopWin(PopWinInfo info, std::string tag) override;
    void popWinLayerOK(std::string tag) override;
    void popWinLayerCancel(std::string tag) override;
    void videoFinished(bool watched) override;

    static std::string sheetPath();
    static std::string backgroundPicture();
    // Texts in the language of `language` ("en", "tw", or simplified Chinese for any other).
    static std::string waveUpdatePrompt(int count, const std::string& language);
    static std::string shareText(const std::string& language);
    static std::string videoGemsMessage(int gems, const std::string& language);
    static std::string videoFailedMessage(const std::string& language);
    static std::string updateCompletedMessage(const std::string& language);
    static std::string updateFailedMessage(const std::string& language);

    engine::Sprite* getBackground() const { return background_; }
    engine::MenuItemSprite* getStartItem() const { return startItem_; }
    engine::MenuItemSprite* getShareItem() const { return shareItem_; }
    engine::MenuItemSprite* getFreeGemsItem() const { return freeGemsItem_; }
    // Null until the loading animation was first shown.
    engine::Sprite* getLoading() const;
    bool isVideoPending() const { return video_.isPending(); }

    GameMain() = default;

protected:
    ~GameMain() override;

private:
    void createBackground();
    void createButtons();
    void animateVideoButton();
    void takeModalTouches(engine::Node* node);
    void showDownloadEnd();
    // Forgets this menu wherever an answer could still come from.
    void withdrawFromServices();

    engine::Size visibleSize_;
    RewardedVideoSession<int> video_{*this};
    // Set while this menu may be the web client's delegate.
    bool listensToWebClient_ = false;
    engine::Sprite* background_ = nullptr;            // a child
    engine::MenuItemSprite* startItem_ = nullptr;     // in the menu
    engine::MenuItemSprite* shareItem_ = nullptr;     // in the menu
    engine::MenuItemSprite* freeGemsItem_ = nullptr;  // in the menu
};
