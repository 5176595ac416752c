/*
 * Rasterises shapes, paints and pictures into a float buffer of premultiplied RGBA and turns it
 * into bytes at the end. Callers speak in points; scale_ converts to pixels at the edges of each
 * operation, and pixel centres are converted back to points to sample shapes and paints. Fills and
 * pictures pass through blend, which layers over what is there, so call order is stacking order.
 * transform and paintCells replace pixels instead.
 */
#include "assets/generator/Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

using engine::Image;
using engine::Rect;
using engine::Vec2;

// Rounds to whole pixels with at least one each way: 62 points at 2 pixels per point give 124, and
// a zero size still gives a usable buffer. The zeroed floats mean fully transparent.
Canvas::Canvas(engine::Size points, float pixelsPerPoint)
    : size_(points),
      scale_(pixelsPerPoint),
      width_(std::max(1, static_cast<int>(std::lround(points.width * pixelsPerPoint)))),
      height_(std::max(1, static_cast<int>(std::lround(points.height * pixelsPerPoint)))),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0.0f) {}

namespace {

// Six bits a channel: smooth gradients become short runs of equal pixels, which the texture
// compressor stores far faster and smaller, with no visible banding at this size.
uint8_t quantised(float value) {
    int level = static_cast<int>(value * 255.0f + 0.5f);
    // Rounds to the nearest multiple of four, halves upwards: 101 becomes 100 and 102 becomes 104.
    // 254 and 255 both end as 255, so opaque and pure white survive, while 253 becomes 252.
    return static_cast<uint8_t>(std::min(255, (level + 2) & ~3) | (level >= 254 ? 3 : 0));
}

}  // namespace

// Ends the life of the canvas: the buffer is emptied, and the drawing methods index into it
// without a check, so nothing may be drawn afterwards.
engine::Image Canvas::takeImage() {
    Image image;
    image.width = width_;
    image.height = height_;
    image.pixels.resize(image.byteCount());
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        float alpha = std::clamp(pixels_[i + 3], 0.0f, 1.0f);
        // A fully transparent pixel has no colour to recover, so it becomes black with alpha 0
        // instead of dividing by zero.
        float unpremultiply = alpha > 0 ? 1.0f / alpha : 0.0f;
        for (std::size_t c = 0; c < 3; ++c) {
            image.pixels[i + c] = quantised(std::clamp(pixels_[i + c] * unpremultiply, 0.0f, 1.0f));
        }
        image.pixels[i + 3] = quantised(alpha);
    }
    pixels_.clear();
    return image;
}

// The right and bottom ends are exclusive. A box wholly off the canvas gives a left or top at or
// past its end, so the loops in fill do not run.
Canvas::PixelSpan Canvas::spanOf(const Rect& box) const {
    // One pixel of slack on each side leaves room for the soft edge.
    int left = static_cast<int>(std::floor(box.getMinX() * scale_)) - 1;
    int top = static_cast<int>(std::floor(box.getMinY() * scale_)) - 1;
    int right = static_cast<int>(std::ceil(box.getMaxX() * scale_)) + 1;
    int bottom = static_cast<int>(std::ceil(box.getMaxY() * scale_)) + 1;
    return {std::max(left, 0), std::max(top, 0), std::min(right, width_),
            std::min(bottom, height_)};
}

Colour Canvas::pixelAt(int x, int y) const {
    const float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    if (p[3] <= 0) {
        return {0, 0, 0, 0};
    }
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::setPixel(int x, int y, const Colour& colour) {
    float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    float alpha = std::clamp(colour.a, 0.0f, 1.0f);
    p[0] = colour.r * alpha;
    p[1] = colour.g * alpha;
    p[2] = colour.b * alpha;
    p[3] = alpha;
}

void Canvas::blend(int x, int y, const Colour& colour, float coverage) {
    float alpha = colour.a * coverage;
    // Contributions under about an eighth of one 8-bit step are dropped, as they could not be
    // seen.
    if (alpha <= 0.0005f) {
        return;
    }
    float keep = 1 - alpha;
    float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = colour.r * alpha + p[0] * keep;
    p[1] = colour.g * alpha + p[1] * keep;
    p[2] = colour.b * alpha + p[2] * keep;
    p[3] = alpha + p[3] * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity) {
    PixelSpan span = spanOf(shape.bounds());
    for (int y = span.top; y < span.bottom; ++y) {
        for (int x = span.left; x < span.right; ++x) {
            Vec2 point{(static_cast<float>(x) + 0.5f) / scale_,
                       (static_cast<float>(y) + 0.5f) / scale_};
            // The distance is negative inside the shape. A pixel centre right on the edge gets
            // coverage 0.5, half a pixel inside gets 1 and half a pixel outside gets 0, which
            // makes the soft edge one pixel wide at any scale.
            float coverage = std::clamp(0.5f - shape.distance(point) * scale_, 0.0f, 1.0f);
            if (coverage > 0) {
                blend(x, y, paint.at(point.x, point.y), coverage * opacity);
            }
        }
    }
}

void Canvas::fill(const Shape& shape, const Colour& colour, float opacity) {
    fill(shape, Paint::solid(colour), opacity);
}

// The grown shape is filled completely, not as a ring, so an edge colour shows through wherever
// the paint on top is translucent.
void Canvas::fillOutlined(const Shape& shape, const Paint& paint, const Colour& edge, float width) {
    fill(shape.grown(width), edge);
    fill(shape, paint);
}

void Canvas::fillOutlined(const Shape& shape, const Colour& colour, const Colour& edge,
                          float width) {
    fillOutlined(shape, Paint::solid(colour), edge, width);
}

void Canvas::stroke(const Shape& shape, const Colour& colour, float width) {
    fill(shape.outline(width), colour);
}

// Copies one picture pixel to one canvas pixel without scaling, and skips whatever falls outside
// the canvas.
void Canvas::draw(const Image& picture, Vec2 at, float opacity) {
    int originX = static_cast<int>(std::lround(at.x * scale_));
    int originY = static_cast<int>(std::lround(at.y * scale_));
    for (int y = 0; y < picture.height; ++y) {
        int targetY = originY + y;
        if (targetY < 0 || targetY >= height_) {
            continue;
        }
        for (int x = 0; x < picture.width; ++x) {
            int targetX = originX + x;
            if (targetX < 0 || targetX >= width_) {
                continue;
            }
            const uint8_t* p =
                &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            if (p[3] != 0) {
                blend(targetX, targetY, Colour::rgb(p[0], p[1], p[2], p[3]), opacity);
            }
        }
    }
}

// Picture sizes are in pixels and the centre in points: 100 pixels at 2 per point are 50 points,
// so the corner lies 25 points away.
void Canvas::drawCentred(const Image& picture, Vec2 centre, float opacity) {
    draw(picture,
         {centre.x - static_cast<float>(picture.width) / scale_ * 0.5f,
          centre.y - static_cast<float>(picture.height) / scale_ * 0.5f},
         opacity);
}

void Canvas::transform(const std::function<Colour(const Colour&, Vec2)>& change) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Vec2 point{(static_cast<float>(x) + 0.5f) / scale_,
                       (static_cast<float>(y) + 0.5f) / scale_};
            setPixel(x, y, change(pixelAt(x, y), point));
        }
    }
}

void Canvas::paintCells(float cellPoints, const std::function<Colour(Vec2)>& colourAt) {
    // Cells are whole pixels, so the size may differ a little from the one asked for. Those at the
    // right and bottom are cut off but still sampled at their full centre: with cells of 3 pixels
    // on 10 pixels at scale 2, the last is sampled at 5.25 points, beyond the width of 5.
    int cell = std::max(1, static_cast<int>(std::lround(cellPoints * scale_)));
    float cellSize = static_cast<float>(cell) / scale_;
    for (int top = 0; top < height_; top += cell) {
        for (int left = 0; left < width_; left += cell) {
            Colour colour = colourAt({(static_cast<float>(left) / scale_) + cellSize * 0.5f,
                                      (static_cast<float>(top) / scale_) + cellSize * 0.5f});
            for (int y = top; y < std::min(top + cell, height_); ++y) {
                for (int x = left; x < std::min(left + cell, width_); ++x) {
                    setPixel(x, y, colour);
                }
            }
        }
    }
}

}  // namespace assetgen
