/*
 * Measures paths given as lists of corner points, walking them segment by segment. samples() turns
 * paths into evenly spread points, and reach() counts those in a circle, so the count stands for
 * the length of path covered. The other two work on path length directly.
 */
#include "tools/bot/PathGeometry.h"

#include <algorithm>

namespace {

constexpr float kSampleSpacing = 14;

}  // namespace

std::vector<engine::Vec2> PathGeometry::samples(
    const std::vector<std::vector<engine::Vec2>>& paths) {
    std::vector<engine::Vec2> points;
    for (const auto& path : paths) {
        for (std::size_t i = 1; i < path.size(); ++i) {
            const float length = path[i - 1].distance(path[i]);
            // Rounding down spaces the points at least 14 apart on a segment that long: length 50
            // gives 3 steps of about 16.7. A shorter segment still gets one step, so its start is
            // kept.
            const int steps = std::max(1, static_cast<int>(length / kSampleSpacing));
            // The segment's end is left out because the next segment starts there; the path's last
            // point is added after the loop.
            for (int s = 0; s < steps; ++s) {
                const float f = static_cast<float>(s) / static_cast<float>(steps);
                points.push_back(path[i - 1] + (path[i] - path[i - 1]) * f);
            }
        }
        if (!path.empty()) {
            points.push_back(path.back());
        }
    }
    return points;
}

engine::Vec2 PathGeometry::middleOf(const std::vector<engine::Vec2>& path) {
    if (path.empty()) {
        return {};
    }
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        total += path[i - 1].distance(path[i]);
    }
    float left = total / 2;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float length = path[i - 1].distance(path[i]);
        // Segments of 10 and 30 leave 20 - 10 = 10 to go on the second, a third of the way along
        // it. Zero-length segments are skipped to avoid dividing by zero.
        if (length > 0 && left <= length) {
            return path[i - 1] + (path[i] - path[i - 1]) * (left / length);
        }
        left -= length;
    }
    return path.back();
}

int PathGeometry::reach(const engine::Vec2& centre, float range,
                        const std::vector<engine::Vec2>& samples) {
    return static_cast<int>(std::count_if(samples.begin(), samples.end(), [&](const auto& point) {
        return point.distance(centre) <= range;
    }));
}

float PathGeometry::shareLeft(const std::vector<engine::Vec2>& path, const engine::Vec2& point) {
    float total = 0;
    float nearestDistance = -1;
    float travelledToNearest = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const engine::Vec2 step = path[i] - path[i - 1];
        const float length = step.length();
        float along = 0;
        if (length > 0) {
            const engine::Vec2 offset = point - path[i - 1];
            // Projects the point onto the segment and clamps to its ends. For a segment from (0,0)
            // to (100,0) and the point (25,10) along is 25, so 0.75 of that path is left.
            along = std::clamp((offset.x * step.x + offset.y * step.y) / length, 0.0f, length);
        }
        const engine::Vec2 onPath = path[i - 1] + step * (length > 0 ? along / length : 0.0f);
        const float distance = onPath.distance(point);
        // The negative start value marks that nothing is measured yet. On a tie the earlier
        // segment stays, which gives the larger share left.
        if (nearestDistance < 0 || distance < nearestDistance) {
            nearestDistance = distance;
            travelledToNearest = total + along;
        }
        total += length;
    }
    return total > 0 ? 1.0f - travelledToNearest / total : 0.0f;
}
