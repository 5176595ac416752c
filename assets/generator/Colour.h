/*
 * Defines the colour value that the painting code passes around, with helpers that return changed
 * copies and leave the original alone. Channels are not clamped until byte turns one into 0 to
 * 255.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen {

// A straight (not premultiplied) colour with channels from 0 to 1.
struct Colour {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static constexpr Colour rgb(int red, int green, int blue, int alpha = 255) {
        return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f};
    }

    // t is not clamped: 0 gives `from`, 1 gives `to`, and values outside that range extrapolate.
    static Colour mix(const Colour& from, const Colour& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }

    Colour withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Colour scaledAlpha(float factor) const { return {r, g, b, a * factor}; }
    // Towards black (factor below 1) or towards white (factor above 1), keeping the hue.
    Colour shade(float factor) const {
        if (factor <= 1) {
            return {r * factor, g * factor, b * factor, a};
        }
        // A factor of 1.45 moves each channel 45 percent of its way to 1, so 0.2 becomes 0.56.
        // From 2 upwards the result is white.
        float t = std::min(factor - 1, 1.0f);
        return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
    }
    Colour greyed() const {
        // Weighted brightness squeezed into 0.35 to 0.80, so black and white both end as mid
        // greys.
        float y = 0.3f * r + 0.59f * g + 0.11f * b;
        float flat = 0.35f + y * 0.45f;
        return {flat, flat, flat, a};
    }
    uint8_t byte(float channel) const {
        return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
};

}  // namespace assetgen
