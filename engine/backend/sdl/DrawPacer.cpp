#include "engine/backend/sdl/DrawPacer.h"

namespace engine {
namespace {

// Loop times are sums of frame lengths: a refresh as long as a frame must not miss by rounding.
constexpr double kSlack = 1e-6;

}  // namespace

DrawPacer::DrawPacer(double refreshSeconds, double stillSeconds)
    : refreshSeconds_(refreshSeconds > 0 ? refreshSeconds : 0), stillSeconds_(stillSeconds) {}

DrawPacer::Step DrawPacer::next(double now) const {
    if (!drawnOnce_ || invalid_) {
        return Step::Draw;
    }
    const double since = now - lastDrawn_;
    if (since + kSlack < refreshSeconds_) {
        return Step::Skip;
    }
    if (!still_ || since + kSlack >= stillSeconds_) {
        return Step::Draw;
    }
    return Step::Fingerprint;
}

void DrawPacer::drawn(double now, std::uint64_t fingerprint) {
    still_ = drawnOnce_ && !invalid_ && fingerprint == shown_;
    shown_ = fingerprint;
    lastDrawn_ = now;
    drawnOnce_ = true;
    invalid_ = false;
}

}  // namespace engine
