/*
 * Fixes the edge rules of rectangles and the order in which affine transforms combine, using small
 * inputs whose results can be worked out by hand. Borders belong to a rectangle, and touching
 * counts as intersecting.
 */
#include "engine/core/Geometry.h"

#include <gtest/gtest.h>

namespace {

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

TEST(GeometryTest, RectanglesContainTheirBorders) {
    // Given as origin and size, so it spans x 10 to 40 and y 20 to 60.
    const Rect rect(10, 20, 30, 40);
    struct Case {
        Vec2 point;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},      {{40, 60}, true},      {{10, 60}, true},
        {{25, 20}, true},      {{25, 40}, true},      {{9.99f, 30}, false},
        {{40.01f, 30}, false}, {{25, 19.99f}, false}, {{25, 60.01f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST(GeometryTest, RectanglesWhoseEdgesTouchIntersect) {
    const Rect rect(0, 0, 10, 10);
    struct Case {
        const char* name;
        Rect other;
        bool intersects;
    };
    const Case cases[] = {
        {"overlapping", {5, 5, 10, 10}, true},
        {"right edge touching", {10, 0, 5, 10}, true},
        {"top edge touching", {0, 10, 10, 5}, true},
        {"left edge touching", {-5, 2, 5, 2}, true},
        {"corners touching", {10, 10, 3, 3}, true},
        {"inside", {2, 2, 1, 1}, true},
        {"just right of it", {10.01f, 0, 5, 10}, false},
        {"just below it", {0, -5.01f, 10, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect.intersectsRect(c.other), c.intersects) << c.name;
        // The answer must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.intersectsRect(rect), c.intersects) << c.name << " (reversed)";
    }
}

TEST(GeometryTest, ComposedTransformAppliesTheFirstOneFirstAndInvertsBack) {
    const AffineTransform scale{2, 0, 0, 3, 0, 0};
    const AffineTransform shift{1, 0, 0, 1, 10, 20};
    // Scaling takes (1, 1) to (2, 3) and the shift then gives (12, 23). In the other order the
    // shift gives (11, 21) and scaling gives (22, 63).
    const AffineTransform scaleThenShift = shift.after(scale);
    EXPECT_EQ(scaleThenShift.apply({1, 1}), Vec2(12, 23));
    EXPECT_EQ(scale.after(shift).apply({1, 1}), Vec2(22, 63));

    const Vec2 back = scaleThenShift.inverse().apply({12, 23});
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
}

TEST(GeometryTest, TransformedRectangleIsTheBoxAroundItsCorners) {
    // Maps x to y and y to -x, so corner (40, 20) lands on (20, -40). The box starts at y -40
    // because its size stays positive.
    const AffineTransform quarterTurnClockwise{0, -1, 1, 0, 0, 0};
    EXPECT_EQ(quarterTurnClockwise.applyToRect(Rect(0, 0, 40, 20)), Rect(0, -40, 20, 40));
}

}  // namespace
