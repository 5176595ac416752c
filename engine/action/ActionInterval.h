#pragma once

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// An action that takes a fixed time. Its progress is the elapsed time over the duration, kept in
// double precision; when the time is up it sets exactly its end state (progress 1), whatever
// the frame times summed to.
class ActionInterval : public Action {
public:
    // Frame times are sums of single-precision steps: an action that is due within this margin
    // ends in this frame, so that 0.2 s takes twelve frames of 1/60 s and never thirteen.
    static constexpr double kTimeMargin = 1e-5;

    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    // Inline: a final subclass that steps itself through this gets its update() without a
    // virtual call.
    double advance(double dt) override {
        if (done_) {
            return dt;
        }
        elapsed_ += dt;
        if (elapsed_ + kTimeMargin >= duration_) {
            done_ = true;
            update(1.0);
            return std::max(0.0, elapsed_ - duration_);
        }
        update(elapsed_ / duration_);
        return 0;
    }
    ActionInterval* clone() const override = 0;

    float getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }

    // The value at progress t from `from` to `to`; exactly `to` from t = 1 on. Inline: every
    // moving action of a frame asks for it.
    static float interpolate(float from, float to, double t) {
        if (t >= 1.0) {
            return to;
        }
        return static_cast<float>(from + (static_cast<double>(to) - from) * t);
    }
    static Vec2 interpolate(const Vec2& from, const Vec2& to, double t) {
        return {interpolate(from.x, to.x, t), interpolate(from.y, to.y, t)};
    }

protected:
    // A negative duration counts as 0: such an action ends in the first frame it runs.
    void setDuration(float duration);

private:
    float duration_ = 0;
    double elapsed_ = 0;
    bool done_ = false;
};

}  // namespace engine
