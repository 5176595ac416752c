/*
 * Shows a line of text on a strip near the bottom, fades it out and removes it by itself. It does
 * not call makeModal, so it registers no touch listener of its own.
 */
#include "host/desktop/NoticeOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "host/desktop/HostButton.h"

namespace host {
namespace {

constexpr engine::Color4B kBox{20, 20, 24, 210};
constexpr float kFontSize = 24;

}  // namespace

NoticeOverlay* NoticeOverlay::create(const std::string& text) {
    return engine::createAutoreleased<NoticeOverlay>(text);
}

NoticeOverlay::~NoticeOverlay() = default;

bool NoticeOverlay::init(const std::string& text) {
    if (!HostOverlay::init()) {
        return false;
    }
    engine::Size size = getContentSize();
    engine::Size box(size.width * 0.7f, 56);
    auto* panel = engine::LayerColor::create(kBox, box.width, box.height);
    panel->setPosition((size.width - box.width) / 2, size.height * 0.12f);
    addChild(panel);
    auto* label = engine::Label::createWithTTF(text, HostButton::kFontFile, kFontSize, box,
                                               engine::TextAlignment::Center,
                                               engine::VerticalTextAlignment::Center);
    // The panel is placed by its corner, the label by its middle: at a height of 600 they get y 72
    // and y 100.
    label->setPosition(size.width / 2, size.height * 0.12f + box.height / 2);
    addChild(label);
    return true;
}

void NoticeOverlay::tick(float /*dt*/) {
    double frame = engine::Director::getInstance().getAnimationInterval();
    double shown = getShownFrames() * frame;
    double left = kShownSeconds - shown;
    // The small margin absorbs rounding in the product, which could otherwise keep the notice up
    // one frame longer.
    if (left <= 1e-9) {
        close();
        return;
    }
    // Stays at 1 until less than kFadeSeconds is left, then falls evenly; halfway through the fade
    // the opacity is 128.
    double fade = std::clamp(left / kFadeSeconds, 0.0, 1.0);
    setOpacity(static_cast<uint8_t>(std::lround(255 * fade)));
}

}  // namespace host
