/*
 * Builds regions as functions that return a distance, each paired with a box. The factories make
 * basic forms; the combining methods leave their operands alone, copy the functions and wrap them
 * in a new one, so a result stands on its own, and nesting makes each distance query dearer. The
 * box is worked out alongside and has to keep up with every change to the region.
 */
#include "assets/generator/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

using engine::Rect;
using engine::Vec2;

Rect grownBox(const Rect& box, float amount) {
    return {box.origin.x - amount, box.origin.y - amount, box.size.width + 2 * amount,
            box.size.height + 2 * amount};
}

Rect unionBox(const Rect& a, const Rect& b) {
    float left = std::min(a.getMinX(), b.getMinX());
    float top = std::min(a.getMinY(), b.getMinY());
    float right = std::max(a.getMaxX(), b.getMaxX());
    float bottom = std::max(a.getMaxY(), b.getMaxY());
    return {left, top, right - left, bottom - top};
}

// Boxes that do not meet get size zero instead of a negative one: spans 0 to 10 and 20 to 30 give
// left 20 and width 0.
Rect intersectionBox(const Rect& a, const Rect& b) {
    float left = std::max(a.getMinX(), b.getMinX());
    float top = std::max(a.getMinY(), b.getMinY());
    float right = std::min(a.getMaxX(), b.getMaxX());
    float bottom = std::min(a.getMaxY(), b.getMaxY());
    return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

// Projects p onto the line and clamps to the segment, so past an end the distance is to that end.
// From (0, 0) to (10, 0), the point (13, 4) gives t = 1.3, clamped to 1, and distance 5. A segment
// without length counts as a point.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ap = p - a;
    Vec2 ab = b - a;
    float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    float t = lengthSquared > 0
                  ? std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0f, 1.0f)
                  : 0.0f;
    return (ap - ab * t).length();
}

}  // namespace

Shape::Shape(Distance distance, engine::Rect bounds)
    : distance_(std::move(distance)), bounds_(bounds) {}

Shape Shape::circle(Vec2 centre, float radius) {
    return Shape([centre, radius](Vec2 p) { return p.distance(centre) - radius; },
                 {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
}

Shape Shape::ellipse(Vec2 centre, float radiusX, float radiusY) {
    // Keeps the divisions below away from zero when a radius is zero or negative.
    float rx = std::max(radiusX, 0.01f);
    float ry = std::max(radiusY, 0.01f);
    // Scaled distance: exact on the axes, close enough elsewhere for a one-pixel edge.
    return Shape(
        [centre, rx, ry](Vec2 p) {
            float nx = (p.x - centre.x) / rx;
            float ny = (p.y - centre.y) / ry;
            float k = std::sqrt(nx * nx + ny * ny);
            return (k - 1) * std::min(rx, ry);
        },
        {centre.x - rx, centre.y - ry, 2 * rx, 2 * ry});
}

Shape Shape::rect(const engine::Rect& box, float cornerRadius) {
    float radius = std::clamp(cornerRadius, 0.0f, std::min(box.size.width, box.size.height) * 0.5f);
    Vec2 centre{box.getMidX(), box.getMidY()};
    // The half size leaves out the corner radius, which the function takes off again at the end to
    // round the corners. A 40 by 20 box with radius 5 has half 15 by 5; a point 20 right of the
    // centre gets qx = 5, outside = 5 and 5 - 5 = 0, on the edge.
    Vec2 half{box.size.width * 0.5f - radius, box.size.height * 0.5f - radius};
    return Shape(
        [centre, half, radius](Vec2 p) {
            float qx = std::abs(p.x - centre.x) - half.x;
            float qy = std::abs(p.y - centre.y) - half.y;
            float outside = Vec2(std::max(qx, 0.0f), std::max(qy, 0.0f)).length();
            float inside = std::min(std::max(qx, qy), 0.0f);
            return outside + inside - radius;
        },
        box);
}

Shape Shape::capsule(Vec2 from, Vec2 to, float width) {
    float radius = width * 0.5f;
    Rect box{std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x),
             std::abs(to.y - from.y)};
    return Shape([from, to, radius](Vec2 p) { return segmentDistance(p, from, to) - radius; },
                 grownBox(box, radius));
}

Shape Shape::polygon(std::vector<Vec2> points) {
    float left = points.empty() ? 0 : points[0].x;
    float top = points.empty() ? 0 : points[0].y;
    float right = left;
    float bottom = top;
    for (const Vec2& point : points) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    return Shape(
        [points](Vec2 p) {
            float nearest = 1e30f;
            bool inside = false;
            // Index j trails i and starts at the last point, which closes the outline. With no
            // points the loop is skipped, and the 1e30 left over means outside everywhere.
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Vec2& a = points[i];
                const Vec2& b = points[j];
                nearest = std::min(nearest, segmentDistance(p, a, b));
                // Counts the edges crossed by a ray from p to the right; an odd count means
                // inside. Using > for both ends counts a shared corner correctly and rules out
                // level edges, so b.y - a.y is never zero here.
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                    inside = !inside;
                }
            }
            return inside ? -nearest : nearest;
        },
        {left, top, right - left, bottom - top});
}

Shape Shape::ring(Vec2 centre, float radius, float width) {
    return circle(centre, radius).outline(width);
}

Shape Shape::star(Vec2 centre, float outerRadius, float innerRadius, int points,
                  float turnDegrees) {
    std::vector<Vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        float radius = i % 2 == 0 ? outerRadius : innerRadius;
        // Angle 0 points right and y runs down, so taking off 90 degrees puts the first tip on
        // top. Eight tips make 16 corners, 22.5 degrees apart.
        float angle =
            (turnDegrees - 90.0f) * std::numbers::pi_v<float> / 180.0f +
            static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(points);
        corners.push_back(
            {centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius});
    }
    return polygon(std::move(corners));
}

// The function knows nothing of the bounds: it stays negative at any depth below the edge, so only
// the box ends the region at the sides and bottom.
Shape Shape::belowCurve(std::function<float(float)> edge, engine::Rect bounds) {
    return Shape([edge = std::move(edge)](Vec2 p) { return edge(p.x) - p.y; }, bounds);
}

// A negative amount shrinks the region; the box then stays as it was, which still holds it.
Shape Shape::grown(float amount) const {
    Distance inner = distance_;
    return Shape([inner, amount](Vec2 p) { return inner(p) - amount; },
                 grownBox(bounds_, std::max(amount, 0.0f)));
}

Shape Shape::outline(float width) const {
    Distance inner = distance_;
    float half = width * 0.5f;
    return Shape([inner, half](Vec2 p) { return std::abs(inner(p)) - half; },
                 grownBox(bounds_, half));
}

Shape Shape::unitedWith(const Shape& other) const {
    Distance a = distance_;
    Distance b = other.distance_;
    return Shape([a, b](Vec2 p) { return std::min(a(p), b(p)); }, unionBox(bounds_, other.bounds_));
}

// Keeps points that are inside this shape and outside the other. Cutting only removes area, so the
// old box still fits.
Shape Shape::without(const Shape& other) const {
    Distance a = distance_;
    Distance b = other.distance_;
    return Shape([a, b](Vec2 p) { return std::max(a(p), -b(p)); }, bounds_);
}

Shape Shape::within(const Shape& other) const {
    Distance a = distance_;
    Distance b = other.distance_;
    return Shape([a, b](Vec2 p) { return std::max(a(p), b(p)); },
                 intersectionBox(bounds_, other.bounds_));
}

// The region moves forward, so each point is carried back by the same step before the old function
// is asked.
Shape Shape::moved(Vec2 by) const {
    Distance inner = distance_;
    Rect box = bounds_;
    box.origin += by;
    return Shape([inner, by](Vec2 p) { return inner(p - by); }, box);
}

}  // namespace assetgen
