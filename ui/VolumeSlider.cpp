/*
 * Turns touches into a volume and draws it as a partly filled track with a knob. A touch point is
 * converted to a volume, compared with the current one, stored, drawn and only then reported to
 * the callback. Setting the volume from code takes the same path without the report, so an owner
 * can update the slider without being called back.
 */
#include "ui/VolumeSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kKnobFrame = "setting_slider_knob.png";
constexpr float kTrackHeight = 10;
// Ink under the groove, the gold of the game's trim for the part below the knob.
constexpr engine::Color4B kGroove{60, 36, 16, 230};
constexpr engine::Color4B kFilled{255, 205, 64, 255};
// A finger a little off the thin track still takes it.
constexpr float kReach = 22;

}  // namespace

VolumeSlider* VolumeSlider::create(float trackWidth, int volume, Changed changed) {
    return engine::createAutoreleased<VolumeSlider>(trackWidth, volume, std::move(changed));
}

bool VolumeSlider::init(float trackWidth, int volume, Changed changed) {
    if (!Node::init()) {
        return false;
    }
    // At least 1, because volumeAt divides by the width.
    trackWidth_ = std::max(1.0f, trackWidth);
    changed_ = std::move(changed);
    setContentSize({trackWidth_, kTrackHeight});
    setAnchorPoint({0, 0.5f});
    auto* groove = engine::LayerColor::create(kGroove, trackWidth_, kTrackHeight);
    addChild(groove, 0);
    filled_ = engine::LayerColor::create(kFilled, trackWidth_, kTrackHeight);
    addChild(filled_, 1);
    knob_ = engine::Sprite::createWithSpriteFrameName(kKnobFrame);
    addChild(knob_, 2);
    // Needs filled_ and knob_, which place uses unchecked, so it comes after both are added.
    setVolume(volume);
    return true;
}

void VolumeSlider::onEnter() {
    Node::onEnter();
    // Once: a removal with clean-up drops the listener with the node.
    if (listening_) {
        return;
    }
    listening_ = true;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch) {
        if (!takes(touch->getLocation())) {
            return false;
        }
        slideTo(touch->getLocation());
        return true;
    };
    // Unlike the first touch, a drag is not tested against the track: the finger may wander off
    // it, and past either end the volume stays at 0 or 100.
    listener->onTouchMoved = [this](engine::Touch* touch) { slideTo(touch->getLocation()); };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

void VolumeSlider::setVolume(int volume) {
    volume_ = std::clamp(volume, 0, kMaxVolume);
    place();
}

void VolumeSlider::place() {
    const float share = static_cast<float>(volume_) / kMaxVolume;
    filled_->setContentSize({trackWidth_ * share, kTrackHeight});
    knob_->setPosition(trackWidth_ * share, kTrackHeight / 2);
}

// Rounds to the nearest step: on a track 200 wide, x = 75 is 37.5 percent and gives 38, while x =
// -15 is held at 0.
int VolumeSlider::volumeAt(const engine::Vec2& worldPoint) const {
    const float along = convertToNodeSpace(worldPoint).x / trackWidth_;
    return std::clamp(static_cast<int>(std::lround(along * kMaxVolume)), 0, kMaxVolume);
}

engine::Vec2 VolumeSlider::worldPointOf(int volume) const {
    const float share = static_cast<float>(std::clamp(volume, 0, kMaxVolume)) / kMaxVolume;
    return convertToWorldSpace({trackWidth_ * share, kTrackHeight / 2});
}

// The reach is measured from the track's middle line at height 5, so a track 200 wide takes
// touches from -22 to 222 across and from -17 to 27 in height.
bool VolumeSlider::takes(const engine::Vec2& worldPoint) const {
    const engine::Vec2 at = convertToNodeSpace(worldPoint);
    return at.x >= -kReach && at.x <= trackWidth_ + kReach && at.y >= kTrackHeight / 2 - kReach &&
           at.y <= kTrackHeight / 2 + kReach;
}

void VolumeSlider::slideTo(const engine::Vec2& worldPoint) {
    const int volume = volumeAt(worldPoint);
    // A drag sends many moves within one step, which is 2 points on a track 200 wide; the callback
    // runs only when the number changes.
    if (volume == volume_) {
        return;
    }
    setVolume(volume);
    if (changed_) {
        changed_(volume_);
    }
}
