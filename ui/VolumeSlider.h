#pragma once

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class LayerColor;
class Sprite;
class Touch;
}  // namespace engine

// A volume from 0 to 100 along a track `trackWidth` points long, the node's position at its left
// end: a touch on the track or its knob moves the knob there and reports the volume at once,
// and keeps doing so while it drags. It swallows the touches it takes.
class VolumeSlider : public engine::Node {
public:
    using Changed = std::function<void(int volume)>;
    static constexpr int kMaxVolume = 100;

    static VolumeSlider* create(float trackWidth, int volume, Changed changed);
    using Node::init;
    bool init(float trackWidth, int volume, Changed changed);

    int getVolume() const { return volume_; }
    // Moves the knob without reporting; held within 0 and 100.
    void setVolume(int volume);
    // The volume a touch at this world point gives.
    int volumeAt(const engine::Vec2& worldPoint) const;
    // Where the knob's centre is for a volume, in world points.
    engine::Vec2 worldPointOf(int volume) const;
    float getTrackWidth() const { return trackWidth_; }

    void onEnter() override;

    VolumeSlider() = default;

private:
    bool takes(const engine::Vec2& worldPoint) const;
    void slideTo(const engine::Vec2& worldPoint);
    void place();

    float trackWidth_ = 0;
    int volume_ = kMaxVolume;
    Changed changed_;
    engine::LayerColor* filled_ = nullptr;  // a child
    engine::Sprite* knob_ = nullptr;        // a child
    bool listening_ = false;
};
