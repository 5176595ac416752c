/*
 * Tracks which part of the world can be seen, so that drawing outside it can be skipped.
 * beginVisibleArea lays down the base area, each clip narrows the top of the stack and unclip
 * restores the one before.
 */
#include "engine/backend/Renderer.h"

#include <algorithm>

namespace engine {
namespace {

// Kept in the visible area: a picture within this margin of it may still touch a pixel after the
// backend's own rounding.
constexpr float kCullMargin = 1.0f;

Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    // Disjoint ranges such as 0..10 and 20..30 would give a width of -10; it is held at 0.
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

Rect widened(const Rect& rect, float margin) {
    return {rect.getMinX() - margin, rect.getMinY() - margin, rect.size.width + 2 * margin,
            rect.size.height + 2 * margin};
}

}  // namespace

void Renderer::beginVisibleArea(const Rect& worldRect) {
    visibleAreas_.assign(1, widened(worldRect, kCullMargin));
}

void Renderer::endVisibleArea() {
    visibleAreas_.clear();
}

bool Renderer::mayShow(const AffineTransform& transform, const Rect& rect) const {
    // Without a known area the answer is true, so nothing is skipped by mistake.
    if (!culling_ || visibleAreas_.empty()) {
        return true;
    }
    return visibleAreas_.back().intersectsRect(transform.applyToRect(rect));
}

void Renderer::clip(const Rect& worldRect) {
    if (!visibleAreas_.empty()) {
        visibleAreas_.push_back(
            intersection(visibleAreas_.back(), widened(worldRect, kCullMargin)));
    }
    pushClip(worldRect);
}

void Renderer::unclip() {
    popClip();
    // The base area stays until endVisibleArea, even after an extra unclip.
    if (visibleAreas_.size() > 1) {
        visibleAreas_.pop_back();
    }
}

}  // namespace engine
