#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/assets/Image.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"
#include "engine/core/Geometry.h"
#include "util/Config.h"

// Pixels of a window's screenshot and of the sheet frames drawn in it, to check that a screen
// shows its own pictures where it lays them.
namespace ScreenshotPixels {

using Pixel = engine::Color4B;

// The window's design area is 1024 x 768 points on as many pixels.
inline Pixel screenPixel(const engine::Image& image, engine::Vec2 point) {
    int x = static_cast<int>(point.x);
    int y = static_cast<int>(DESIGN_HEIGHT - point.y);
    std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], 255};
}

// The pixel of a frame's own picture at a point of the sprite (points, origin bottom-left), read
// from its texture as the sheet stores it.
inline Pixel framePixel(const engine::SpriteFrame& frame, engine::Vec2 point) {
    const float scale = CONTENT_SCALE_FACTOR;
    const engine::Rect& rect = frame.getRect();
    const int u = static_cast<int>(point.x * scale);
    const int v = static_cast<int>(rect.size.height - point.y * scale);
    const int x = static_cast<int>(rect.origin.x) +
                  (frame.isRotated() ? static_cast<int>(rect.size.height) - 1 - v : u);
    const int y = static_cast<int>(rect.origin.y) + (frame.isRotated() ? u : v);
    const engine::Image& image = frame.getTexture()->getImage();
    std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

inline bool near(const Pixel& a, const Pixel& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string show(const Pixel& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ")";
}

// How many colours a picture has, and how many pixels its commonest one covers: a blank or
// single-colour screen has few colours, or one covering most of it.
struct ColourSpread {
    std::size_t colours = 0;
    int commonest = 0;
};

inline ColourSpread colourSpread(const engine::Image& image) {
    std::map<uint32_t, int> colours;
    for (std::size_t at = 0; at + 3 < image.pixels.size(); at += 4) {
        ++colours[(image.pixels[at] << 16) | (image.pixels[at + 1] << 8) | image.pixels[at + 2]];
    }
    ColourSpread spread;
    spread.colours = colours.size();
    for (const auto& [colour, count] : colours) {
        spread.commonest = std::max(spread.commonest, count);
    }
    return spread;
}

}  // namespace ScreenshotPixels
