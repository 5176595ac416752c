/*
 * Shared groundwork for screens laid over another one: a half-transparent shade, a touch blocker,
 * a sprite sheet and helpers that place pictures, buttons and labels. initShade comes first, since
 * it stores the visible size that later placement reads. loadSheet must precede helpers that take
 * frame names from that sheet, and unloadSheet gives it back. Buttons gather in a single menu
 * created on demand, while pictures and labels are added to the layer itself.
 */
#include "ui/ModalScreenLayer.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "storage/UserDefaultUtil.h"
#include "ui/MessageBoxUtil.h"
#include "ui/ScreenNavigation.h"
#include "ui/SwallowingTouches.h"
#include "util/GameFont.h"
#include "util/LanguageText.h"
#include "util/ScreenTexts.h"
#include "util/TolvaCommentUtil.h"

namespace {

// Black at alpha 128 of 255, about half opaque, so the screen beneath still shows through.
constexpr engine::Color4B kShade{0, 0, 0, 128};
constexpr float kGemFontSize = 24;

}  // namespace

// Works in double and narrows to float once, at the end. A base of 640 with factor -0.5 and size
// 80 gives 600, so negative factors move back from an edge by a share of the item's own size.
float ModalScreenLayer::offset(double base, double factor, double size) {
    return static_cast<float>(base + factor * size);
}

std::string ModalScreenLayer::waveCountText(int waves, int maxWaves) {
    const std::string shown = std::to_string(waves);
    return (waves < 9 ? "0" + shown : shown) + "/" + std::to_string(maxWaves);
}

// The size is stored before the base init because it also sets the extent of the shade. The result
// is the base class's, so a caller can stop on false.
bool ModalScreenLayer::initShade() {
    visibleSize_ = engine::Director::getInstance().getVisibleSize();
    return LayerColor::init(kShade, visibleSize_.width, visibleSize_.height);
}

// Folder "a", stem "b" and a language type of "en" give "themes/layer/a/b_en.plist", so a sheet is
// needed for each language type in use.
std::string ModalScreenLayer::languageSheet(const std::string& folder, const std::string& stem) {
    return "themes/layer/" + folder + "/" + stem + "_" + TolvaCommentUtil::getLanguageType() +
           ".plist";
}

// Only the latest path is remembered, so unloadSheet releases one sheet: the last one loaded here.
void ModalScreenLayer::loadSheet(const std::string& plistPath) {
    sheet_ = plistPath;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet_);
}

void ModalScreenLayer::unloadSheet() {
    if (!sheet_.empty()) {
        engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheet_);
    }
    // Runs even when no sheet was loaded, and after the frames are removed, so that textures only
    // those frames were using can go in the same pass.
    engine::TextureCache::getInstance().removeUnusedTextures();
}

void ModalScreenLayer::swallowTouches() {
    listenSwallowingTouches(this);
}

// Claims each touch wherever it lands. Together with the listener from swallowTouches, this keeps
// taps on the shade from reaching the screen below.
bool ModalScreenLayer::onTouchBegan(engine::Touch* /*touch*/) {
    return true;
}

void ModalScreenLayer::onTouchMoved(engine::Touch* /*touch*/) {}

void ModalScreenLayer::onTouchEnded(engine::Touch* /*touch*/) {}

// The frame is looked up by name, so its sheet has to be in the frame cache by now.
engine::Sprite* ModalScreenLayer::addPicture(const std::string& frameName, engine::Vec2 at,
                                             int zOrder) {
    auto* picture = engine::Sprite::createWithSpriteFrameName(frameName);
    picture->setPosition(at);
    addChild(picture, zOrder);
    return picture;
}

// The z order counts only on the call that creates the menu. A screen that wants another order
// must ask for the menu before adding its first button, because addButton calls this with the
// default.
engine::Menu* ModalScreenLayer::menu(int zOrder) {
    if (!menu_) {
        menu_ = engine::Menu::create();
        // With the menu at the origin, button positions read as positions in this layer.
        // addGemCounter relies on that when it places a label of the layer by a button's position.
        menu_->setPosition(0, 0);
        addChild(menu_, zOrder);
    }
    return menu_;
}

engine::MenuItemSprite* ModalScreenLayer::addButton(engine::Sprite* normal, engine::Sprite* pressed,
                                                    Callback callback) {
    auto* button = engine::MenuItemSprite::create(normal, pressed, std::move(callback));
    menu()->addChild(button);
    return button;
}

engine::MenuItemSprite* ModalScreenLayer::addFrameButton(const std::string& normal,
                                                         const std::string& pressed,
                                                         Callback callback) {
    return addButton(engine::Sprite::createWithSpriteFrameName(normal),
                     engine::Sprite::createWithSpriteFrameName(pressed), std::move(callback));
}

engine::MenuItemSprite* ModalScreenLayer::addFileButton(const std::string& normal,
                                                        const std::string& pressed,
                                                        Callback callback) {
    return addButton(engine::Sprite::create(normal), engine::Sprite::create(pressed),
                     std::move(callback));
}

engine::Label* ModalScreenLayer::addLabel(const std::string& text, float fontSize, engine::Vec2 at,
                                          int zOrder) {
    engine::Label* label = engine::Label::createWithTTF(text, GameFont::kFontFile, fontSize);
    label->setColor(engine::Color3B::WHITE);
    label->setPosition(at);
    addChild(label, zOrder);
    return label;
}

// Only the width is fixed; the height is passed as 0 so that the text's own length decides it.
engine::Label* ModalScreenLayer::addBoxedLabel(const std::string& text, float fontSize, float width,
                                               engine::Vec2 at, int zOrder) {
    engine::Label* label = engine::Label::createWithTTF(text, GameFont::kFontFile, fontSize,
                                                        {width, 0}, engine::TextAlignment::Left);
    label->setColor(engine::Color3B::WHITE);
    label->setPosition(at);
    addChild(label, zOrder);
    return label;
}

engine::MenuItemSprite* ModalScreenLayer::addCornerCloseButton(const std::string& normal,
                                                               const std::string& pressed,
                                                               double right, double top,
                                                               Callback callback) {
    engine::MenuItemSprite* button = addFrameButton(normal, pressed, std::move(callback));
    const engine::Size& size = button->getContentSize();
    // For a 60 by 60 button with right 960 and top 640, the position is 960 - 30 = 930 and 640 -
    // 42 = 598.
    button->setPosition(offset(right, -0.5, size.width), offset(top, -0.7, size.height));
    return button;
}

engine::MenuItemSprite* ModalScreenLayer::addVideoGemsButton(Callback callback) {
    const std::string language = TolvaCommentUtil::getLanguageType();
    engine::MenuItemSprite* button =
        addFileButton("watch_video_" + language + ".png", "watch_video_on_" + language + ".png",
                      std::move(callback));
    const engine::Size& size = button->getContentSize();
    // Measured from the left edge and from the top of the visible area, so initShade must have
    // run. A 100 by 50 button on a screen 640 high lands at 80, 605.
    button->setPosition(offset(0, 0.8, size.width), offset(visibleSize_.height, -0.7, size.height));
    return button;
}

// Place the plate first: the counter copies its position once and, being a child of the layer,
// does not follow it later. The gem count is also read just once, so the caller keeps the returned
// label to show a new amount.
engine::Label* ModalScreenLayer::addGemCounter(const engine::MenuItemSprite* plate) {
    const engine::Size& size = plate->getContentSize();
    engine::Label* counter = engine::Label::createWithTTF(
        std::to_string(UserDefaultUtil::getUserGemStone()), GameFont::kFontFile, kGemFontSize,
        {static_cast<float>(0.7 * size.width), static_cast<float>(0.7 * size.height)},
        engine::TextAlignment::Center, engine::VerticalTextAlignment::Center);
    counter->setColor(engine::Color3B::WHITE);
    // Shifted right by a twentieth of the plate's width: a plate 200 wide at x 100 puts the
    // counter at 110, in a box 140 wide.
    counter->setPosition(offset(plate->getPositionX(), 0.05, size.width), plate->getPositionY());
    addChild(counter);
    return counter;
}

std::string ModalScreenLayer::lackOfGemsText() {
    return LanguageText::pick(ScreenTexts::kLackOfGems);
}

std::string ModalScreenLayer::gemsGrantedText(int gems) {
    return LanguageText::pick(ScreenTexts::kGemsGranted, {std::to_string(gems)});
}

std::string ModalScreenLayer::gemsVideoFailedText() {
    return LanguageText::pick(ScreenTexts::kGemsVideoFailed);
}

// The box becomes a child of this screen, so closing the screen takes the message away with it.
// The call returns at once, without waiting for the player to confirm.
void ModalScreenLayer::showMessage(const std::string& text) {
    MessageBoxUtil::getInstance()->createMessageBox(this, "", text);
}

// The parent may hold the last reference to this layer, so nothing should touch its members after
// this call unless the caller keeps a reference of its own.
void ModalScreenLayer::close() {
    removeFromParentAndCleanup(true);
}

void ModalScreenLayer::goToLevelSelection() {
    ScreenNavigation::getInstance().goToLevelSelection();
}
