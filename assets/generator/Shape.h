#pragma once

#include <functional>
#include <vector>

#include "engine/core/Geometry.h"

namespace assetgen {

// A filled region given by its signed distance (negative inside, in drawing units) and a box
// that holds it. Distances give smooth edges at any size without supersampling. Drawing units
// run from the top-left corner, y downwards.
class Shape {
public:
    using Distance = std::function<float(engine::Vec2)>;

    Shape(Distance distance, engine::Rect bounds);

    static Shape circle(engine::Vec2 centre, float radius);
    static Shape ellipse(engine::Vec2 centre, float radiusX, float radiusY);
    static Shape rect(const engine::Rect& box, float cornerRadius = 0);
    // A segment with round ends, `width` across.
    static Shape capsule(engine::Vec2 from, engine::Vec2 to, float width);
    static Shape polygon(std::vector<engine::Vec2> points);
    static Shape ring(engine::Vec2 centre, float radius, float width);
    // A star of `points` tips between the two radii, the first tip straight up.
    static Shape star(engine::Vec2 centre, float outerRadius, float innerRadius, int points,
                      float turnDegrees = 0);

    // Everything below a gently sloping edge y = edge(x) within `bounds` (ground and hills);
    // the vertical distance stands in for the true one.
    static Shape belowCurve(std::function<float(float)> edge, engine::Rect bounds);

    Shape grown(float amount) const;
    // The band of `width` along the edge.
    Shape outline(float width) const;
    Shape unitedWith(const Shape& other) const;
    Shape without(const Shape& other) const;
    Shape within(const Shape& other) const;
    Shape moved(engine::Vec2 by) const;

    float distance(engine::Vec2 point) const { return distance_(point); }
    const engine::Rect& bounds() const { return bounds_; }

private:
    Distance distance_;
    engine::Rect bounds_;
};

}  // namespace assetgen
