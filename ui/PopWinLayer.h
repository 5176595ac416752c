#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/LayerColor.h"
#include "ui/PopWinInfo.h"

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
class Touch;
}  // namespace engine

class PopWinLayerDelegate;

// The game's modal popup: a dimmed screen with a framed panel, a text and one or two buttons.
// It keeps every touch from what lies below and tells its delegate which button was pressed.
// Only the first press counts; a popup closes by its buttons and by nothing else.
class PopWinLayer : public engine::LayerColor {
public:
    static constexpr float kGemGrantDelay = 0.5f;
    // Longer texts are cut: the panel has room for far less anyway.
    static constexpr std::size_t kMaxContentBytes = 512;

    static PopWinLayer* create();
    bool init() override;

    virtual std::string getPopWinTag() const { return popWinTag_; }
    virtual void setPopWinTag(std::string tag) { popWinTag_ = std::move(tag); }
    virtual PopWinLayerDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(PopWinLayerDelegate* delegate) { delegate_ = delegate; }

    // Builds the panel, its text and buttons from a copy of `info`.
    void createPopUI(PopWinInfo info);
    const PopWinInfo& getPopWinInfo() const { return info_; }

    void toOK(engine::Ref* sender);
    void toCancel(engine::Ref* sender);
    // Half a second after confirming: the gems, then the delegate, then the popup goes.
    void getGemstoneTip(float dt);

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    void preLoadSource();
    void unLoadSource();
    void onEnter() override;
    void onExit() override;

    // Null until createPopUI.
    engine::Sprite* getPanel() const { return panel_; }
    engine::Label* getContentLabel() const { return contentLabel_; }
    engine::MenuItemSprite* getOkButton() const { return okButton_; }
    engine::MenuItemSprite* getCancelButton() const { return cancelButton_; }

    PopWinLayer() = default;

protected:
    ~PopWinLayer() override;

private:
    static std::string sheetPath();
    void createPanel();
    void createContentLabel();
    void createButtons();
    // Marks the popup answered; false when a button was pressed before.
    bool takeAnswer();
    void openUrl() const;
    void close();
    // Counts frames rather than scheduler time: the grant must come while the director is
    // paused too, or a popup over a paused screen would never close.
    void waitForGemGrant(double waited);

    engine::Size visibleSize_;
    std::string popWinTag_;
    PopWinLayerDelegate* delegate_ = nullptr;  // not owned
    PopWinInfo info_;
    bool answered_ = false;
    // Raised when the popup leaves, so that a grant still waiting never comes.
    unsigned grantGeneration_ = 0;
    engine::Sprite* panel_ = nullptr;                 // a child
    engine::Label* contentLabel_ = nullptr;           // a child of the panel
    engine::MenuItemSprite* okButton_ = nullptr;      // in the menu
    engine::MenuItemSprite* cancelButton_ = nullptr;  // in the menu
};
