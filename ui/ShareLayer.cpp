/*
 * Builds the share popup in two stages. Creation dims the screen and loads the sprite sheet of the
 * current language; once the caller has set the text and placement, shareUICreate adds the panel,
 * its buttons and a listener that holds back touches from the screen below. Both share buttons end
 * in one host call that differs only in a flag, while the close button removes the popup. Leaving
 * the scene drops the sheet's frames, so the panel and buttons have to be built before that.
 */
#include "ui/ShareLayer.h"

#include "battle/TolvaSoundUtil.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "host/HostBridge.h"
#include "net/ServerStrings.h"
#include "storage/UserDefaultUtil.h"
#include "util/Config.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr int kClickSound = 4;
constexpr engine::Color4B kShade{0, 0, 0, 128};
constexpr float kOffCentreShare = 0.4f;
// Counted in the panel's own height, from the screen's bottom to the panel's centre: a panel 400
// high is centred at 240, which leaves a gap of 40 under it.
constexpr float kPanelHeightsUp = 0.6f;
constexpr float kShareButtonsApart = 0.15f;

// The pressed picture's name is derived by cutting the last four characters, so "share_close.png"
// gives "share_close_on.png". The ending is not checked: a picture needs a three-letter extension
// and a partner with "_on" in the same sheet.
engine::MenuItemSprite* createButton(const std::string& picture,
                                     engine::MenuItem::Callback callback) {
    const std::string pressed = picture.substr(0, picture.size() - 4) + "_on.png";
    return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(picture),
                                          engine::Sprite::createWithSpriteFrameName(pressed),
                                          std::move(callback));
}

}  // namespace

ShareLayer* ShareLayer::create() {
    return engine::createAutoreleased<ShareLayer>();
}

ShareLayer::~ShareLayer() = default;

bool ShareLayer::init() {
    visibleSize_ = engine::Director::getInstance().getVisibleSize();
    if (!LayerColor::init(kShade, visibleSize_.width, visibleSize_.height)) {
        return false;
    }
    // Only the sheet is loaded here. The panel waits for shareUICreate, because its place depends
    // on shareXY_, which the caller can set only after create returns.
    preLoadSource();
    return true;
}

std::string ShareLayer::sheetPath() {
    return "themes/layer/share/share_" + TolvaCommentUtil::getLanguageType() + ".plist";
}

void ShareLayer::preLoadSource() {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetPath());
}

// The path is worked out again from the current language, so it names the sheet that was loaded
// only while the language stays the same.
void ShareLayer::unLoadSource() {
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheetPath());
    engine::TextureCache::getInstance().removeUnusedTextures();
}

void ShareLayer::shareUICreate() {
    createPanel();
    createButtons();
    swallowTouches();
}

void ShareLayer::createPanel() {
    panel_ = engine::Sprite::createWithSpriteFrameName("share_bg.png");
    const float x = shareXY_ ? visibleSize_.width / 2 : kOffCentreShare * visibleSize_.width;
    panel_->setPosition(x, kPanelHeightsUp * panel_->getContentSize().height);
    addChild(panel_, 0);
}

// Must follow createPanel, whose size and position it reads. The share buttons' height is measured
// from the screen's bottom, not from the panel: with a panel 400 high they sit at 200, a little
// below its centre at 240. The close button hangs over the right edge: at 50 wide its centre is 15
// inside the edge, so 10 stick out.
void ShareLayer::createButtons() {
    const engine::Size panel = panel_->getContentSize();
    const engine::Vec2 panelAt = panel_->getPosition();
    chatButton_ =
        createButton("share_wxsession.png", [this](engine::Ref* sender) { toShareFriend(sender); });
    chatButton_->setPosition(panelAt.x - kShareButtonsApart * panel.width, 0.5f * panel.height);
    momentsButton_ = createButton("share_wxtimeline.png",
                                  [this](engine::Ref* sender) { toShareTimeLine(sender); });
    momentsButton_->setPosition(panelAt.x + kShareButtonsApart * panel.width, 0.5f * panel.height);
    closeButton_ =
        createButton("share_close.png", [this](engine::Ref* sender) { toGoBack(sender); });
    const engine::Size close = closeButton_->getContentSize();
    closeButton_->setPosition(panelAt.x + 0.5f * panel.width - 0.3f * close.width,
                              panelAt.y + 0.5f * panel.height - close.height);

    auto* menu = engine::Menu::create({chatButton_, momentsButton_, closeButton_});
    // The buttons' positions were computed in the layer's coordinates, so the menu has to sit at
    // the layer's origin.
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void ShareLayer::swallowTouches() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

// Claiming every touch is what makes the listener swallow it; returning false would let the touch
// through to the screen below.
bool ShareLayer::onTouchBegan(engine::Touch* /*touch*/) {
    return true;
}

void ShareLayer::onTouchMoved(engine::Touch* /*touch*/) {}

void ShareLayer::onTouchEnded(engine::Touch* /*touch*/) {}

void ShareLayer::toShareFriend(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    toShare(false);
}

void ShareLayer::toShareTimeLine(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    toShare(true);
}

void ShareLayer::toGoBack(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    // Comes last, since the parent may hold the last reference to the popup and no member may be
    // used after that.
    removeFromParentAndCleanup(true);
}

void ShareLayer::toShare(bool timeline) {
    // The values must keep the order and types of kShareSignature: three strings, then the
    // boolean.
    host::HostBridge::getInstance().callStaticVoidMethod(
        "AppActivity", "shareTo", kShareSignature,
        {shareText_, shareImageName_, shareLink(), timeline});
}

// Read at each share instead of being kept, so an address stored while the popup is open counts
// from the next press.
std::string ShareLayer::shareLink() {
    std::string stored = UserDefaultUtil::getVersionConfigForStr("appshare_url", GAME_WEB_URL);
    return ServerStrings::isOpenableAddress(stored) ? stored : std::string(GAME_WEB_URL);
}

void ShareLayer::onEnter() {
    LayerColor::onEnter();
}

void ShareLayer::onExit() {
    unLoadSource();
    LayerColor::onExit();
}
