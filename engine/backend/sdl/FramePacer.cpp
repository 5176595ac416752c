/*
 * Counts frames from an origin set by start() instead of adding up time steps, so rounding does
 * not build up. Without start() the origin stays 0 and the clock's whole past would count as a
 * stall.
 */
#include "engine/backend/sdl/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

FramePacer::FramePacer(double frameSeconds, int maxCatchUp)
    : frameSeconds_(frameSeconds > 0 ? frameSeconds : 1.0 / 60),
      maxCatchUp_(std::max(1, maxCatchUp)) {}

void FramePacer::start(double now) {
    origin_ = now;
    framesRun_ = 0;
}

long FramePacer::frameIndexAt(double now) const {
    return static_cast<long>(std::floor((now - origin_) / frameSeconds_));
}

int FramePacer::takeDueFrames(double now) {
    long due = frameIndexAt(now) - framesRun_;
    if (due <= 0) {
        return 0;
    }
    // With a limit of 5 and 12 frames due, the origin moves on by 7 frame lengths and 5 are
    // returned, so the same `now` has none left over.
    if (due > maxCatchUp_) {
        // Forget the stall: start counting again as if only the allowed frames were late.
        origin_ += static_cast<double>(due - maxCatchUp_) * frameSeconds_;
        due = maxCatchUp_;
    }
    framesRun_ += due;
    return static_cast<int>(due);
}

double FramePacer::secondsUntilNextFrame(double now) const {
    double next = origin_ + static_cast<double>(framesRun_ + 1) * frameSeconds_;
    return std::max(0.0, next - now);
}

}  // namespace engine
