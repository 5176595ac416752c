#pragma once

#include <functional>
#include <vector>

#include "assets/generator/Colour.h"
#include "assets/generator/Paint.h"
#include "assets/generator/Shape.h"
#include "engine/assets/Image.h"
#include "engine/core/Geometry.h"

namespace assetgen {

// A transparent picture drawn in design points (y downwards from the top-left corner) and kept
// at a fixed number of pixels per point.
class Canvas {
public:
    static constexpr float kPixelsPerPoint = 2.0f;

    Canvas(engine::Size points, float pixelsPerPoint = kPixelsPerPoint);

    engine::Size size() const { return size_; }
    float width() const { return size_.width; }
    float height() const { return size_.height; }
    engine::Vec2 centre() const { return {size_.width * 0.5f, size_.height * 0.5f}; }
    float pixelsPerPoint() const { return scale_; }

    void fill(const Shape& shape, const Paint& paint, float opacity = 1);
    void fill(const Shape& shape, const Colour& colour, float opacity = 1);
    // The shape with a band of `width` around it in `edge`, drawn under the fill.
    void fillOutlined(const Shape& shape, const Paint& paint, const Colour& edge, float width);
    void fillOutlined(const Shape& shape, const Colour& colour, const Colour& edge, float width);
    void stroke(const Shape& shape, const Colour& colour, float width);

    // Pictures at their own pixel size; `at` is the top-left corner in points.
    void draw(const engine::Image& picture, engine::Vec2 at, float opacity = 1);
    void drawCentred(const engine::Image& picture, engine::Vec2 centre, float opacity = 1);

    // Runs `change` over every pixel; positions are the pixel centres in points.
    void transform(const std::function<Colour(const Colour&, engine::Vec2)>& change);
    // Covers the picture with square cells of `cellPoints`, each one colour taken at its
    // centre: for textures whose detail is coarser than a pixel, at a fraction of the cost.
    void paintCells(float cellPoints, const std::function<Colour(engine::Vec2)>& colourAt);

    // The picture as straight RGBA bytes.
    engine::Image takeImage();

private:
    struct PixelSpan {
        int left;
        int top;
        int right;
        int bottom;
    };

    PixelSpan spanOf(const engine::Rect& box) const;
    Colour pixelAt(int x, int y) const;
    void setPixel(int x, int y, const Colour& colour);
    void blend(int x, int y, const Colour& colour, float coverage);

    engine::Size size_;
    float scale_;
    int width_;
    int height_;
    // Premultiplied RGBA, so that blending needs no division.
    std::vector<float> pixels_;
};

}  // namespace assetgen
