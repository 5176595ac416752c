#pragma once

#include <cstdint>

namespace engine {

// Chooses which of the window's fixed frames are drawn, by the loop's own time (frames run times
// their length, so the choice never depends on how fast the machine is). While the picture
// changes, a frame is drawn at most once per display refresh. Once two drawn frames come out the
// same the picture is still: a later frame is first only fingerprinted, and drawn when it differs
// from what is on screen, or when `stillSeconds` have passed since the last drawing.
class DrawPacer {
public:
    enum class Step { Skip, Fingerprint, Draw };

    DrawPacer(double refreshSeconds, double stillSeconds);

    Step next(double now) const;
    // After a fingerprint-only step: whether that frame must be drawn.
    bool differsFromShown(std::uint64_t fingerprint) const {
        return !drawnOnce_ || fingerprint != shown_;
    }
    void drawn(double now, std::uint64_t fingerprint);
    // The window lost what it showed (uncovered, resized): the next frame is drawn.
    void invalidate() { invalid_ = true; }
    bool isStill() const { return still_; }

private:
    double refreshSeconds_;
    double stillSeconds_;
    double lastDrawn_ = 0;
    std::uint64_t shown_ = 0;
    bool drawnOnce_ = false;
    bool still_ = false;
    bool invalid_ = false;
};

}  // namespace engine
