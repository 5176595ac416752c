/*
 * Builds a modal panel with a title, a description and a close button. All of it is laid out once
 * in init, from the size the base class takes from the director, and the button's callback takes
 * the overlay off the scene.
 */
#include "host/desktop/InterstitialOverlay.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "host/desktop/HostButton.h"

namespace host {
namespace {

constexpr uint8_t kDim = 200;
constexpr engine::Color4B kPanel{236, 232, 220, 255};
constexpr engine::Color3B kInk{40, 40, 48};

}  // namespace

InterstitialOverlay* InterstitialOverlay::create(const std::string& description) {
    return engine::createAutoreleased<InterstitialOverlay>(description);
}

InterstitialOverlay::~InterstitialOverlay() = default;

bool InterstitialOverlay::init(const std::string& description) {
    // Has to come first: it sets the content size that makeModal and the layout below read.
    if (!HostOverlay::init()) {
        return false;
    }
    makeModal(kDim);
    engine::Size size = getContentSize();
    engine::Size panelSize(size.width * 0.7f, size.height * 0.6f);
    // Centres the panel: a 1000 by 600 screen gives a 700 by 360 panel with its corner at (150,
    // 120).
    engine::Vec2 corner((size.width - panelSize.width) / 2, (size.height - panelSize.height) / 2);
    auto* panel = engine::LayerColor::create(kPanel, panelSize.width, panelSize.height);
    panel->setPosition(corner);
    addChild(panel);

    auto* title = engine::Label::createWithTTF("Advertisement", HostButton::kFontFile, 44);
    title->setColor(kInk);
    title->setPosition(size.width / 2, corner.y + panelSize.height * 0.62f);
    addChild(title);
    auto* text =
        engine::Label::createWithTTF(description, HostButton::kFontFile, 24,
                                     {panelSize.width * 0.85f, 0}, engine::TextAlignment::Center);
    text->setColor(kInk);
    text->setPosition(size.width / 2, corner.y + panelSize.height * 0.4f);
    addChild(text);

    // Captures a plain this, since the button lives under the overlay and a counted reference
    // would form a cycle. closeButton_ itself is a plain pointer that owns nothing.
    closeButton_ = HostButton::create("Close", {160, 56}, [this](engine::Ref*) { close(); });
    // Measured from the panel's top right corner; in the same example the button goes to (750,
    // 436).
    closeButton_->setPosition(corner.x + panelSize.width - 100, corner.y + panelSize.height - 44);
    addChild(engine::Menu::create({closeButton_}));
    return true;
}

}  // namespace host
