/*
 * Moves a node along a cubic curve laid out relative to where it stands when the action starts.
 * Starting records that position and the end point, and each update adds the curve's offset to the
 * recorded start.
 */
#include "engine/action/BezierBy.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {

// One coordinate of the cubic curve from 0 through b and c to d.
double bezierAt(double b, double c, double d, double t) {
    // The curve's first point is 0, so its term drops out. With b = 0, c = 10, d = 10 and t = 0.5
    // the sum is 0 + 3.75 + 1.25 = 5.
    double u = 1.0 - t;
    return 3.0 * t * u * u * b + 3.0 * t * t * u * c + t * t * t * d;
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    setDuration(duration);
    config_ = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    setCurve(config_, start_ + config_.endPosition);
}

void BezierBy::setCurve(const BezierConfig& relative, const Vec2& end) {
    curve_ = relative;
    end_ = end;
}

void BezierBy::update(double t) {
    if (!target_) {
        return;
    }
    if (t >= 1.0) {
        // Uses the stored end, so rounding in the curve cannot leave the node slightly off.
        target_->setPosition(end_);
        return;
    }
    double x = bezierAt(curve_.controlPoint1.x, curve_.controlPoint2.x, curve_.endPosition.x, t);
    double y = bezierAt(curve_.controlPoint1.y, curve_.controlPoint2.y, curve_.endPosition.y, t);
    target_->setPosition(static_cast<float>(start_.x + x), static_cast<float>(start_.y + y));
}

BezierBy* BezierBy::clone() const {
    return create(getDuration(), config_);
}

}  // namespace engine
