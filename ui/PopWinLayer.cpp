/*
 * Shows a popup and carries a single answer from its buttons to the delegate. Creating it only
 * lays the shade and loads the sheet; the opener must then call createPopUI, which stores the info
 * and builds everything else from it. Both button handlers pass through takeAnswer. Cancelling
 * tells the delegate and closes at once, while confirming first opens the address and, if there
 * are gems to give, waits on the main thread's queue before granting them, telling the delegate
 * and closing. Leaving the scene raises grantGeneration_, which voids a wait still running.
 */
#include "ui/PopWinLayer.h"

#include <string>

#include "battle/TolvaSoundUtil.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/OutlinedLabel.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AlertBox.h"
#include "engine/services/UrlOpener.h"
#include "storage/UserDefaultUtil.h"
#include "ui/PopWinLayerDelegate.h"
#include "ui/SwallowingTouches.h"
#include "util/GameFont.h"
#include "util/TolvaCommentUtil.h"
#include "util/Utf8Text.h"

namespace {

constexpr int kClickSound = 4;
constexpr engine::Color4B kShade{0, 0, 0, 128};
constexpr float kFontSize = 24;
constexpr engine::Color3B kTextColor{254, 255, 236};
constexpr const char* kCommentType = "comment";
constexpr const char* kGemAlertTitle = "获得宝石";

struct ButtonFrames {
    const char* normal;
    const char* pressed;
};

constexpr ButtonFrames kConfirmFrames{"win_pop_confirm.png", "win_pop_confirm_on.png"};
constexpr ButtonFrames kCommentFrames{"win_pop_comment.png", "win_pop_comment_on.png"};
constexpr ButtonFrames kCancelFrames{"win_pop_ignore.png", "win_pop_ignore_on.png"};
constexpr ButtonFrames kNextTimeFrames{"win_pop_next.png", "win_pop_next_on.png"};

// Both frames are looked up by name, so the popup's sheet must be loaded before this is called.
engine::MenuItemSprite* createButton(const ButtonFrames& frames,
                                     engine::MenuItem::Callback callback) {
    return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(frames.normal),
                                          engine::Sprite::createWithSpriteFrameName(frames.pressed),
                                          std::move(callback));
}

}  // namespace

PopWinLayer* PopWinLayer::create() {
    return engine::createAutoreleased<PopWinLayer>();
}

PopWinLayer::~PopWinLayer() = default;

bool PopWinLayer::init() {
    visibleSize_ = engine::Director::getInstance().getVisibleSize();
    if (!LayerColor::init(kShade, visibleSize_.width, visibleSize_.height)) {
        return false;
    }
    preLoadSource();
    return true;
}

std::string PopWinLayer::sheetPath() {
    return "themes/layer/winpop/winpop_" + TolvaCommentUtil::getLanguageType() + ".plist";
}

void PopWinLayer::preLoadSource() {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetPath());
}

// The frames go first, so that they no longer count as users of the texture when unused ones are
// removed.
void PopWinLayer::unLoadSource() {
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheetPath());
    engine::TextureCache::getInstance().removeUnusedTextures();
}

// The order matters: the text and buttons read info_, the text becomes a child of the panel, and
// the buttons are placed by the panel's position and size.
void PopWinLayer::createPopUI(PopWinInfo info) {
    info_ = std::move(info);
    createPanel();
    createContentLabel();
    createButtons();
    listenSwallowingTouches(this);
}

void PopWinLayer::createPanel() {
    panel_ = engine::Sprite::createWithSpriteFrameName("win_pop_bg.png");
    panel_->setPosition(visibleSize_.width / 2, visibleSize_.height / 2);
    addChild(panel_, 0);
}

void PopWinLayer::createContentLabel() {
    const engine::Size& panelSize = panel_->getContentSize();
    contentLabel_ = engine::OutlinedLabel::create(
        Utf8Text::cutToBytes(info_.content, kMaxContentBytes), GameFont::kBattleNumbers, kFontSize);
    contentLabel_->setColor(kTextColor);
    // Measured in the panel's own coordinates. On a panel of 600 × 400 the box is 540 × 200 around
    // (300, 260), which leaves the lower part to the buttons.
    contentLabel_->setDimensions({0.9f * panelSize.width, 0.5f * panelSize.height});
    contentLabel_->setVerticalAlignment(engine::VerticalTextAlignment::Center);
    contentLabel_->setPosition(0.5f * panelSize.width, 0.65f * panelSize.height);
    panel_->addChild(contentLabel_, 1);
}

void PopWinLayer::createButtons() {
    const bool comment = info_.popType == kCommentType;
    okButton_ = createButton(comment ? kCommentFrames : kConfirmFrames,
                             [this](engine::Ref* sender) { toOK(sender); });
    cancelButton_ = createButton(comment ? kNextTimeFrames : kCancelFrames,
                                 [this](engine::Ref* sender) { toCancel(sender); });

    // The buttons hang in the layer's menu, not in the panel, so their height is reckoned from the
    // panel's position: centred at 320 and 400 high, it gives 320 - 104 = 216.
    const float y = panel_->getPositionY() - 0.26f * panel_->getContentSize().height;
    const float middle = visibleSize_.width / 2;
    // Only exactly 1 gives a single button; 0 or 2 both show the pair.
    if (info_.buttonNum == 1) {
        // The cancel button is made even when it is not wanted and merely hidden, so the menu and
        // the pointers are the same in both cases.
        cancelButton_->setVisible(false);
        okButton_->setPosition(middle, y);
    } else {
        // Each button moves out by 0.6 of its own width. Two buttons 200 wide sit 120 to either
        // side of the middle, with a gap of 40 between them.
        cancelButton_->setPosition(middle - 0.6f * cancelButton_->getContentSize().width, y);
        okButton_->setPosition(middle + 0.6f * okButton_->getContentSize().width, y);
    }
    auto* menu = engine::Menu::create({okButton_, cancelButton_});
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

// Claims each touch, wherever it falls, for the popup.
bool PopWinLayer::onTouchBegan(engine::Touch* /*touch*/) {
    return true;
}

void PopWinLayer::onTouchMoved(engine::Touch* /*touch*/) {}

void PopWinLayer::onTouchEnded(engine::Touch* /*touch*/) {}

bool PopWinLayer::takeAnswer() {
    if (answered_) {
        return false;
    }
    // Set before the handler does its work, because the popup can stay on screen for the length of
    // the gem wait and a second press must not grant or report again.
    answered_ = true;
    for (engine::MenuItemSprite* button : {okButton_, cancelButton_}) {
        // The handlers are public and may run before createPopUI has made the buttons.
        if (button) {
            button->setEnabled(false);
        }
    }
    return true;
}

void PopWinLayer::toOK(engine::Ref* /*sender*/) {
    if (!takeAnswer()) {
        return;
    }
    // The delegate may take the popup's parent away; the popup must outlive the call.
    engine::RefPtr<PopWinLayer> keep(this);
    TolvaSoundUtil::playSound(kClickSound);
    // Opened straight away, whether or not gems follow; only the gems, the delegate and the
    // closing wait.
    openUrl();
    // Zero and negative amounts count as no gems and finish here without a wait.
    if (info_.gemstoneNum < 1) {
        if (delegate_) {
            delegate_->popWinLayerOK(popWinTag_);
        }
        close();
        return;
    }
    waitForGemGrant(0);
}

// An empty address returns before the mark is set, so a "comment" popup without one does not count
// as reviewed.
void PopWinLayer::openUrl() const {
    if (info_.url.empty()) {
        return;
    }
    engine::UrlOpener::getInstance().openURL(info_.url);
    if (info_.popType == kCommentType) {
        UserDefaultUtil::setHaveComment(true);
    }
}

// Each posted task counts one frame and either grants or posts the next with the new sum. The
// captured reference keeps the popup alive between tasks, even if its parent lets go of it.
void PopWinLayer::waitForGemGrant(double waited) {
    engine::RefPtr<PopWinLayer> self(this);
    engine::Director::getInstance().getMainThreadQueue().post(
        [self, waited, generation = grantGeneration_] {
            // A popup that left the scene since the post has a higher count than the one captured,
            // say 1 against 0. The chain ends here and gives up its reference.
            if (self->grantGeneration_ != generation) {
                return;
            }
            // This is the set frame length, not measured time, so slow frames stretch the wait. At
            // 1/60 s the 29th task reaches 0.483 + 0.008, still short of 0.5, and the 30th grants.
            const double frame = engine::Director::getInstance().getAnimationInterval();
            const double now = waited + frame;
            // Frames add up in floating point; half a frame of slack keeps 30 of them at 0.5 s.
            if (now + frame / 2 >= kGemGrantDelay) {
                self->getGemstoneTip(static_cast<float>(now));
            } else {
                self->waitForGemGrant(now);
            }
        });
}

void PopWinLayer::getGemstoneTip(float /*dt*/) {
    // Holds the popup through the delegate's call, which may drop the last other reference, so
    // that close still works on a living object.
    engine::RefPtr<PopWinLayer> keep(this);
    if (info_.gemstoneNum > 0) {
        // The gems are added before the delegate is told, so its handler runs with the grant
        // already made.
        UserDefaultUtil::addUserGemStone(info_.gemstoneNum);
        engine::AlertBox::getInstance().showAlert(
            kGemAlertTitle, "您已获得" + std::to_string(info_.gemstoneNum) + "宝石!");
    }
    if (delegate_) {
        delegate_->popWinLayerOK(popWinTag_);
    }
    close();
}

// Neither opens the address nor grants gems, whatever the info holds.
void PopWinLayer::toCancel(engine::Ref* /*sender*/) {
    if (!takeAnswer()) {
        return;
    }
    engine::RefPtr<PopWinLayer> keep(this);
    TolvaSoundUtil::playSound(kClickSound);
    // A delegate is optional; without one the popup just closes.
    if (delegate_) {
        delegate_->popWinLayerCancel(popWinTag_);
    }
    close();
}

void PopWinLayer::close() {
    removeFromParentAndCleanup(true);
}

void PopWinLayer::onEnter() {
    LayerColor::onEnter();
}

void PopWinLayer::onExit() {
    // Only compared for equality with the captured value, so the number itself has no meaning.
    ++grantGeneration_;
    unLoadSource();
    LayerColor::onExit();
}
