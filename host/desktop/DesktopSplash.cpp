/*
 * Draws the launch picture without needing a scene. The first draw builds a small node tree, the
 * RefPtr keeps it, and every draw visits it directly with the caller's renderer.
 */
#include "host/desktop/DesktopSplash.h"

#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "host/desktop/HostButton.h"

namespace host {
namespace {

constexpr engine::Color4B kGround{28, 44, 30, 255};
constexpr engine::Color3B kTitleColour{250, 214, 120};

}  // namespace

void DesktopSplash::build() {
    // Read once, at the first draw; the layout does not follow a later change of the visible size.
    engine::Size size = engine::Director::getInstance().getVisibleSize();
    picture_ = engine::Node::create();
    picture_->addChild(engine::LayerColor::create(kGround, size.width, size.height));
    // Drawn before the window is the director's, so the box is given rather than measured.
    auto* title = engine::Label::createWithTTF("Hearthward", HostButton::kFontFile, 72,
                                               {size.width, 120}, engine::TextAlignment::Center,
                                               engine::VerticalTextAlignment::Center);
    title->setColor(kTitleColour);
    // With a visible height of 640 the title sits at y 352, and the loading line below it at 224.
    title->setPosition(size.width / 2, size.height * 0.55f);
    picture_->addChild(title);
    auto* loading = engine::Label::createWithTTF("Loading...", HostButton::kFontFile, 28,
                                                 {size.width, 48}, engine::TextAlignment::Center,
                                                 engine::VerticalTextAlignment::Center);
    loading->setPosition(size.width / 2, size.height * 0.35f);
    picture_->addChild(loading);
}

void DesktopSplash::draw(engine::Renderer& renderer) {
    // Built on demand rather than on construction, so creating a DesktopHost asks nothing of the
    // director or the fonts.
    if (!picture_) {
        build();
    }
    picture_->visit(renderer, engine::AffineTransform{}, 1.0f);
}

}  // namespace host
