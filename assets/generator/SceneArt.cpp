/*
 * Paints landscapes, a title picture and a shield logo from back to front, each layer covering
 * part of what lies behind it, so the order of the calls decides what shows. Sky, clouds, hills,
 * flame and castle are building blocks that the three painters at the end combine. The public
 * calls go through one table from art name to painter, and the painters share one signature, even
 * where they ignore an argument, so that the table can hold them.
 */
#include "assets/generator/SceneArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/generator/ArtKit.h"
#include "assets/generator/ArtTable.h"
#include "assets/generator/Random.h"

namespace assetgen {
namespace {

using engine::Rect;
using engine::Vec2;

const Colour kInk = ArtKit::kInk;

void sky(Canvas& canvas, const Colour& top, const Colour& bottom) {
    canvas.fill(Shape::rect({0, 0, canvas.width(), canvas.height()}),
                Paint::vertical(0, top, canvas.height() * 0.75f, bottom));
}

void clouds(Canvas& canvas, uint64_t seed, float band) {
    Random dice(seed);
    for (int i = 0; i < 7; ++i) {
        // The braces fix the order of the two draws, x before y. As arguments in parentheses their
        // order would be up to the compiler, and the clouds could differ between builds.
        Vec2 at{dice.between(0, canvas.width()), dice.between(30, band)};
        float size = dice.between(30, 60);
        // Odd puffs are larger and sit higher. For size 40 the centres lie 40 and 12 to the left,
        // then 16 and 44 to the right, with radii 28, 36, 28 and 36, so they overlap into one
        // cloud.
        for (int k = 0; k < 4; ++k) {
            canvas.fill(Shape::circle(at + Vec2(static_cast<float>(k) * size * 0.7f - size,
                                                (k % 2 == 0 ? 0.0f : -size * 0.35f)),
                                      size * (k % 2 == 0 ? 0.7f : 0.9f)),
                        Colour{1, 1, 1, 0.75f});
        }
    }
}

void hill(Canvas& canvas, float baseY, float amplitude, float period, float phase,
          const Colour& top, const Colour& bottom) {
    float w = canvas.width();
    float h = canvas.height();
    // Since y grows downwards, subtracting the waves raises the ground. The second, shorter wave
    // keeps the crests from looking evenly spaced.
    auto edge = [=](float x) {
        return baseY - amplitude * std::sin(x / period + phase) -
               amplitude * 0.4f * std::sin(x / (period * 0.37f) + phase * 2);
    };
    // Both sines can peak together, so a crest may rise 1 + 0.4 = 1.4 amplitudes above baseY. With
    // amplitude 26 the box starts 36.4 units higher; starting it lower could leave crests outside.
    float highest = baseY - amplitude * 1.4f;
    canvas.fill(Shape::belowCurve(edge, {0, highest, w, h - highest}),
                Paint::vertical(baseY - amplitude, top, h, bottom));
}

// The base is the bottom of the fire. After the glow, three tongues of shrinking scale stand on
// that same point, from dark to pale, so the small bright one has to come last. At size 60 the
// outer tip is 69 units up and leans 3 to the right.
void flame(Canvas& canvas, Vec2 base, float size) {
    auto tongue = [&](float scale, const Colour& low, const Colour& high) {
        float s = size * scale;
        Shape shape = Shape::circle(base - Vec2(0, s * 0.35f), s * 0.35f)
                          .unitedWith(Shape::polygon({{base.x - s * 0.33f, base.y - s * 0.42f},
                                                      {base.x + s * 0.05f, base.y - s * 1.15f},
                                                      {base.x + s * 0.33f, base.y - s * 0.42f}}));
        canvas.fill(shape, Paint::vertical(base.y - s * 1.1f, high, base.y, low));
    };
    canvas.fill(Shape::circle(base - Vec2(0, size * 0.4f), size * 0.9f),
                Paint::radial(base - Vec2(0, size * 0.4f), size * 0.9f, Colour{1, 0.7f, 0.2f, 0.5f},
                              Colour{1, 0.5f, 0.1f, 0}));
    tongue(1.0f, Colour::rgb(220, 50, 20), Colour::rgb(255, 150, 30));
    tongue(0.7f, Colour::rgb(255, 140, 30), Colour::rgb(255, 220, 80));
    tongue(0.4f, Colour::rgb(255, 230, 120), Colour::rgb(255, 255, 220));
}

// The base is the middle of the ground line, and s scales everything but the outline widths. The
// hall comes first, then the side towers over its ends, the tall tower over its middle, and last
// the gate and its fire; drawn earlier, the gate would vanish behind the tall tower.
void castle(Canvas& canvas, Vec2 base, float s) {
    Colour stone = Colour::rgb(196, 180, 160);
    Colour dark = Colour::rgb(120, 104, 90);
    auto tower = [&](float x, float width, float height, const Colour& roof) {
        Rect body{base.x + x - width * 0.5f, base.y - height, width, height};
        canvas.fillOutlined(Shape::rect(body),
                            Paint::vertical(body.getMinY(), stone, body.getMaxY(), dark), kInk,
                            2.5f);
        canvas.fillOutlined(Shape::polygon({{body.getMinX() - 8 * s, body.getMinY()},
                                            {body.getMidX(), body.getMinY() - width * 0.9f},
                                            {body.getMaxX() + 8 * s, body.getMinY()}}),
                            roof, kInk, 2.5f);
        canvas.fillOutlined(
            Shape::rect({body.getMidX() - 6 * s, body.getMinY() + 18 * s, 12 * s, 18 * s}, 5 * s),
            Colour::rgb(255, 210, 100), kInk, 1.5f);
    };
    Rect hall{base.x - 90 * s, base.y - 90 * s, 180 * s, 90 * s};
    canvas.fillOutlined(Shape::rect(hall),
                        Paint::vertical(hall.getMinY(), stone, hall.getMaxY(), dark), kInk, 2.5f);
    for (int i = 0; i < 7; ++i) {
        // Seven blocks 16 wide, one every 27 units from 2 on, end at 2 + 6 * 27 + 16 = 180,
        // exactly the width of the hall.
        float x = hall.getMinX() + static_cast<float>(i) * 27 * s + 2 * s;
        canvas.fillOutlined(Shape::rect({x, hall.getMinY() - 12 * s, 16 * s, 12 * s}), stone, kInk,
                            2);
    }
    tower(-110 * s, 56 * s, 150 * s, Colour::rgb(200, 60, 50));
    tower(110 * s, 56 * s, 150 * s, Colour::rgb(200, 60, 50));
    tower(0, 70 * s, 200 * s, Colour::rgb(60, 90, 180));
    Rect gate{base.x - 22 * s, base.y - 52 * s, 44 * s, 52 * s};
    canvas.fillOutlined(Shape::rect(gate, 20 * s), Colour::rgb(70, 40, 20), kInk, 2);
    flame(canvas, {base.x, base.y - 10 * s}, 30 * s);
}

// Each nearer hill has a lower base line and darker colours, and is drawn later so that it covers
// the foot of the one behind.
void backdrop(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    float h = canvas.height();
    sky(canvas, Colour::rgb(120, 190, 245), Colour::rgb(214, 238, 250));
    clouds(canvas, 41, h * 0.35f);
    hill(canvas, h * 0.62f, 26, 130, 0.4f, Colour::rgb(130, 190, 90), Colour::rgb(90, 150, 60));
    hill(canvas, h * 0.74f, 30, 170, 2.1f, Colour::rgb(104, 172, 66), Colour::rgb(60, 120, 40));
    hill(canvas, h * 0.88f, 22, 110, 4.0f, Colour::rgb(86, 150, 52), Colour::rgb(48, 100, 30));
}

void titleScreen(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    float w = canvas.width();
    float h = canvas.height();
    sky(canvas, Colour::rgb(250, 170, 110), Colour::rgb(255, 226, 170));
    canvas.fill(Shape::circle({w * 0.78f, h * 0.3f}, 70),
                Paint::radial({w * 0.78f, h * 0.3f}, 70, Colour::rgb(255, 250, 210),
                              Colour::rgb(255, 220, 140, 0)));
    clouds(canvas, 7, h * 0.3f);
    hill(canvas, h * 0.66f, 34, 150, 0.8f, Colour::rgb(150, 170, 110), Colour::rgb(110, 130, 80));
    castle(canvas, {w * 0.2f, h * 0.7f}, 0.9f);
    hill(canvas, h * 0.78f, 26, 190, 2.6f, Colour::rgb(110, 176, 70), Colour::rgb(64, 124, 42));
    // A road runs to the castle: the game is about what walks along it.
    const Vec2 road[] = {{w * 1.05f, h * 0.95f},
                         {w * 0.7f, h * 0.86f},
                         {w * 0.45f, h * 0.8f},
                         {w * 0.24f, h * 0.72f}};
    const float widths[] = {52, 40, 30, 22};
    std::vector<Vec2> left;
    std::vector<Vec2> right;
    // Each road point gets two edge points, square to the line between its neighbours. At either
    // end the clamped index lets the point itself stand in for the missing neighbour. The first
    // width, 52, puts its edges 26 units to each side. Neighbours must not coincide, or the length
    // divided by is zero.
    for (int i = 0; i < 4; ++i) {
        Vec2 along = road[std::min(i + 1, 3)] - road[std::max(i - 1, 0)];
        Vec2 across = Vec2(-along.y, along.x) / along.length() * (widths[i] * 0.5f);
        left.push_back(road[i] + across);
        right.push_back(road[i] - across);
    }
    // The right edge is added backwards, so the outline runs along one side and returns along the
    // other; in forward order it would cross itself.
    left.insert(left.end(), right.rbegin(), right.rend());
    canvas.fill(Shape::polygon(left), Colour::rgb(226, 196, 140));
    hill(canvas, h * 0.95f, 18, 120, 5.0f, Colour::rgb(80, 150, 50), Colour::rgb(44, 96, 28));
    TextRenderer::Style title;
    title.size = 110;
    title.fill = Colour::rgb(255, 222, 90);
    title.outline = kInk;
    title.outlineWidth = 6;
    title.shadow = true;
    ArtKit::write(canvas, text, request.caption, {w * 0.1f, h * 0.06f, w * 0.8f, h * 0.22f}, title);
    ArtKit::ribbon(canvas, text, request.text, {w * 0.5f, h * 0.31f}, 300);
}

void loadingLogo(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    float w = canvas.width();
    float h = canvas.height();
    Vec2 shieldCentre{w * 0.5f, h * 0.36f};
    Shape shield = Shape::polygon({{shieldCentre.x - 70, shieldCentre.y - 80},
                                   {shieldCentre.x + 70, shieldCentre.y - 80},
                                   {shieldCentre.x + 66, shieldCentre.y + 10},
                                   {shieldCentre.x, shieldCentre.y + 86},
                                   {shieldCentre.x - 66, shieldCentre.y + 10}});
    canvas.fill(shield.moved({0, 5}), Colour{0, 0, 0, 0.3f});
    canvas.fillOutlined(shield,
                        Paint::vertical(shieldCentre.y - 80, Colour::rgb(80, 110, 200),
                                        shieldCentre.y + 86, Colour::rgb(30, 50, 120)),
                        kInk, 4);
    // Growing by a negative amount moves the edge 9 units inwards, so the gold line runs inside
    // the dark outline.
    canvas.stroke(shield.grown(-9), ArtKit::kGold, 3);
    flame(canvas, shieldCentre + Vec2(0, 40), 60);
    TextRenderer::Style title;
    title.size = 56;
    title.fill = Colour::rgb(255, 222, 90);
    title.outline = kInk;
    title.outlineWidth = 4;
    title.shadow = true;
    ArtKit::write(canvas, text, request.caption, {10, h * 0.66f, w - 20, h * 0.22f}, title);
    ArtKit::caption(canvas, text, request.text, {10, h * 0.87f, w - 20, h * 0.12f}, 26);
}

// Built on the first call and then kept. A new picture needs a painter above and an entry here;
// knows and paint then both find it.
const ArtTable& arts() {
    static const ArtTable table{{
        {"backdrop", backdrop},
        {"titleScreen", titleScreen},
        {"loadingLogo", loadingLogo},
    }};
    return table;
}

}  // namespace

bool SceneArt::knows(const std::string& art) {
    return arts().knows(art);
}

bool SceneArt::paint(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    return arts().paint(canvas, request, text);
}

}  // namespace assetgen
