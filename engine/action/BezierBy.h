#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/action/BezierConfig.h"

namespace engine {

// Moves the node along a cubic Bezier curve whose points are offsets from where the node stands
// when the action starts.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(double t) override;
    BezierBy* clone() const override;

    BezierBy() = default;

protected:
    const BezierConfig& getConfig() const { return config_; }
    // Replaces the curve actually flown, as offsets from the start.
    void setCurve(const BezierConfig& relative, const Vec2& end);
    const Vec2& getStart() const { return start_; }

private:
    BezierConfig config_;
    BezierConfig curve_;
    Vec2 start_;
    Vec2 end_;
};

}  // namespace engine
