#pragma once

#include "engine/base/EventListener.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"

namespace host {

// A screen the desktop host lays over whatever scene is running, standing in for the phone's own
// screens (videos, adverts, notices). It keeps time from the frame loop rather than the game's
// scheduler, so it goes on while the game is paused, as the phone's screens do. A modal overlay
// dims the game and swallows every touch that its own buttons do not take.
class HostOverlay : public engine::Layer {
public:
    // Above anything the game lays over its scenes.
    static constexpr int kZOrder = 100000;

    bool init() override;
    // Adds the overlay to the running scene; false when no scene runs.
    bool show();
    // Takes the overlay away (with clean-up).
    void close();

    void onEnter() override;
    void onExit() override;

    // Frames the overlay has been shown for.
    unsigned getShownFrames() const { return shownFrames_; }

    HostOverlay() = default;

protected:
    ~HostOverlay() override;

    // Called once a frame while shown, with the frame's length.
    virtual void tick(float /*dt*/) {}
    // Dims everything under the overlay and takes every touch.
    void makeModal(uint8_t dimAlpha);

private:
    void postTick();

    engine::RefPtr<engine::EventListenerTouchOneByOne> blocker_;
    // Ticks posted before the overlay last left are stale.
    unsigned generation_ = 0;
    unsigned shownFrames_ = 0;
};

}  // namespace host
