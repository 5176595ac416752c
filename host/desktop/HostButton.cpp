/*
 * Makes the host's buttons from coloured layers and labels. create builds two caption boxes, one
 * for each state, and hands them with the callback to a menu item sprite.
 */
#include "host/desktop/HostButton.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItemSprite.h"

namespace host {
namespace {

constexpr engine::Color4B kNormal{70, 78, 96, 255};
constexpr engine::Color4B kPressed{112, 124, 150, 255};
constexpr float kCaptionSize = 26;

}  // namespace

engine::Node* HostButton::captionBox(const std::string& caption, const engine::Size& size,
                                     const engine::Color4B& background, float fontSize) {
    // The menu item tints its pictures; the colours live one level down, out of its reach.
    engine::Node* box = engine::Node::create();
    box->setContentSize(size);
    box->addChild(engine::LayerColor::create(background, size.width, size.height));
    // The label gets the whole box as its text area, so centring within that area centres the
    // caption in the box.
    engine::Label* label = engine::Label::createWithTTF(caption, kFontFile, fontSize, size,
                                                        engine::TextAlignment::Center,
                                                        engine::VerticalTextAlignment::Center);
    label->setPosition(size.width / 2, size.height / 2);
    box->addChild(label);
    return box;
}

engine::MenuItemSprite* HostButton::create(const std::string& caption, const engine::Size& size,
                                           engine::MenuItem::Callback callback) {
    // Both pictures share caption, size and font size, so a press changes the background and
    // nothing moves. The normal picture goes first, the pressed one second.
    return engine::MenuItemSprite::create(captionBox(caption, size, kNormal, kCaptionSize),
                                          captionBox(caption, size, kPressed, kCaptionSize),
                                          std::move(callback));
}

}  // namespace host
