#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class MenuItemSprite;
class Ref;
class Sprite;
class Touch;
}  // namespace engine

class ShareLayerDelegate;

// The modal share popup: a panel near the bottom of a dimmed screen with a button for a chat, one
// for the moments feed and a close button. Sharing hands the text and the remote share address
// to the host and leaves the popup open; only the close button takes it away.
class ShareLayer : public engine::LayerColor {
public:
    static constexpr const char* kShareSignature =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V";

    static ShareLayer* create();
    bool init() override;

    virtual ShareLayerDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(ShareLayerDelegate* delegate) { delegate_ = delegate; }
    virtual std::string getShareText() const { return shareText_; }
    virtual void setShareText(std::string text) { shareText_ = std::move(text); }
    virtual bool getShareXY() const { return shareXY_; }
    virtual void setShareXY(bool centred) { shareXY_ = centred; }
    virtual std::string getShareImageName() const { return shareImageName_; }
    virtual void setShareImageName(std::string name) { shareImageName_ = std::move(name); }
    virtual bool getIsShareImage() const { return isShareImage_; }
    virtual void setIsShareImage(bool image) { isShareImage_ = image; }

    // Builds the panel and its buttons from the fields set so far.
    void shareUICreate();

    void toShareFriend(engine::Ref* sender);
    void toShareTimeLine(engine::Ref* sender);
    void toGoBack(engine::Ref* sender);
    void toShare(bool timeline);

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    void preLoadSource();
    void unLoadSource();
    void onEnter() override;
    void onExit() override;

    static std::string sheetPath();
    // The remote share address when the web API sent a usable one, otherwise the game's own web
    // page: the link is shown to other people, so it is never empty or anything but the web.
    static std::string shareLink();

    // Null until shareUICreate.
    engine::Sprite* getPanel() const { return panel_; }
    engine::MenuItemSprite* getChatButton() const { return chatButton_; }
    engine::MenuItemSprite* getMomentsButton() const { return momentsButton_; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton_; }

    ShareLayer() = default;

protected:
    ~ShareLayer() override;

private:
    void createPanel();
    void createButtons();
    void swallowTouches();

    engine::Size visibleSize_;
    ShareLayerDelegate* delegate_ = nullptr;  // not owned
    std::string shareText_;
    bool shareXY_ = true;
    std::string shareImageName_;
    bool isShareImage_ = false;
    engine::Sprite* panel_ = nullptr;                  // a child
    engine::MenuItemSprite* chatButton_ = nullptr;     // in the menu
    engine::MenuItemSprite* momentsButton_ = nullptr;  // in the menu
    engine::MenuItemSprite* closeButton_ = nullptr;    // in the menu
};
