/*
 * Works out the fill colour at a point. The factories store two colours and the gradient's
 * geometry in a form that lets the at method reduce a point to one mix factor t. That factor is
 * clamped, so points beyond either end keep the end colour.
 */
#include "assets/generator/Paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Paint Paint::solid(const Colour& colour) {
    Paint paint;
    paint.first_ = colour;
    paint.second_ = colour;
    return paint;
}

Paint Paint::linear(engine::Vec2 from, const Colour& fromColour, engine::Vec2 to,
                    const Colour& toColour) {
    Paint paint;
    paint.kind_ = Kind::Linear;
    paint.first_ = fromColour;
    paint.second_ = toColour;
    paint.origin_ = from;
    engine::Vec2 span = to - from;
    // Dividing the span by its squared length makes the dot product in the at method run from 0 at
    // one end to 1 at the other. From (0, 10) to (0, 30) the axis is (0, 0.05), so y = 20 gives 10
    // * 0.05 = 0.5.
    float lengthSquared = span.x * span.x + span.y * span.y;
    // A degenerate line paints the first colour everywhere.
    paint.axis_ = lengthSquared > 0 ? span / lengthSquared : engine::Vec2();
    return paint;
}

Paint Paint::vertical(float top, const Colour& topColour, float bottom,
                      const Colour& bottomColour) {
    // With x equal at both ends the axis has no x part, so the colour depends on y alone.
    return linear({0, top}, topColour, {0, bottom}, bottomColour);
}

Paint Paint::radial(engine::Vec2 centre, float radius, const Colour& inner, const Colour& outer) {
    Paint paint;
    paint.kind_ = Kind::Radial;
    paint.first_ = inner;
    paint.second_ = outer;
    paint.origin_ = centre;
    // The lower limit keeps the division by radius_ valid for a zero or negative radius.
    paint.radius_ = std::max(radius, 0.001f);
    return paint;
}

Colour Paint::at(float x, float y) const {
    switch (kind_) {
        case Kind::Solid:
            return first_;
        case Kind::Linear: {
            float t = (x - origin_.x) * axis_.x + (y - origin_.y) * axis_.y;
            return Colour::mix(first_, second_, std::clamp(t, 0.0f, 1.0f));
        }
        case Kind::Radial: {
            float t = std::hypot(x - origin_.x, y - origin_.y) / radius_;
            return Colour::mix(first_, second_, std::clamp(t, 0.0f, 1.0f));
        }
    }
    return first_;
}

Paint Paint::scaledAlpha(float factor) const {
    Paint paint = *this;
    paint.first_ = first_.scaledAlpha(factor);
    paint.second_ = second_.scaledAlpha(factor);
    return paint;
}

}  // namespace assetgen
