/*
 * Paints single animation frames of flying shots and of their hits, each on a fresh canvas. The
 * tower type picks both the canvas size and the painter, so the four switches at the end have to
 * agree; a type other than 1, 2 or 3 gets the arrow and its splinters. The frame index first
 * becomes a fraction: looping pictures take it from phaseOf, one-shot hits from progressOf. Where
 * chance is used, Random is seeded from that fraction, so a frame repeats the same draws.
 */
#include "assets/generator/ProjectileArt.h"

#include <algorithm>
#include <cmath>

#include "assets/generator/ArtKit.h"
#include "assets/generator/Canvas.h"
#include "assets/generator/Random.h"

namespace assetgen {
namespace {

using engine::Vec2;

const Colour kInk = ArtKit::kInk;

// The last frame stops one step short of 1, because 1 would look the same as 0 and the loop would
// stall on a doubled frame. Four frames give 0, 0.25, 0.5 and 0.75.
float phaseOf(int index, int count) {
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count) : 0.0f;
}

// Runs all the way to 1 on the last frame, so four frames give 0, 1/3, 2/3 and 1. A single frame
// takes the middle of the effect, which also keeps count - 1 from being a zero divisor.
float progressOf(int index, int count) {
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.5f;
}

void arrow(Canvas& canvas, int grade, float phase) {
    float w = canvas.width();
    float h = canvas.height();
    float y = h * 0.5f;
    Colour shaft = grade >= 4 ? Colour::rgb(240, 200, 90) : Colour::rgb(214, 172, 110);
    canvas.fillOutlined(Shape::capsule({w * 0.2f, y}, {w * 0.86f, y}, 3.2f), shaft, kInk, 1.2f);
    canvas.fillOutlined(
        Shape::polygon(
            {{2, y}, {w * 0.26f, y - h * 0.36f}, {w * 0.22f, y}, {w * 0.26f, y + h * 0.36f}}),
        Colour::rgb(214, 220, 232), kInk, 1.2f);
    for (float side : {-1.0f, 1.0f}) {
        canvas.fillOutlined(
            Shape::polygon({{w * 0.78f, y}, {w - 2, y + side * h * 0.42f}, {w * 0.9f, y}}),
            grade >= 3 ? Colour::rgb(90, 150, 240) : Colour::rgb(230, 70, 60), kInk, 1);
    }
    // A glint that runs along the shaft.
    float glint = w * (0.25f + 0.55f * phase);
    canvas.fill(Shape::circle({glint, y - 1}, 1.6f), Colour{1, 1, 1, 0.8f});
}

void cannonball(Canvas& canvas, int grade, float phase) {
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.4f;
    canvas.fillOutlined(
        Shape::circle(c, r),
        Paint::radial(c - Vec2(r * 0.4f, r * 0.4f), r * 1.5f,
                      grade >= 4 ? Colour::rgb(255, 220, 120) : Colour::rgb(130, 130, 150),
                      Colour::rgb(20, 20, 28)),
        kInk, 1.2f);
    // The highlight goes round once per loop, so the last frame leads back into the first. It
    // reaches at most 0.45 + 0.18 = 0.63 of the radius and so stays on the ball.
    float angle = phase * 2 * ArtKit::kPi;
    canvas.fill(Shape::circle(c + Vec2(std::cos(angle), std::sin(angle)) * r * 0.45f, r * 0.18f),
                Colour{1, 1, 1, 0.55f});
}

void beam(Canvas& canvas, int grade, float phase) {
    float w = canvas.width();
    float h = canvas.height();
    // Each phase seeds its own zigzag, which makes the beam flicker: with four frames phase * 97
    // is cut to 0, 24, 48 and 72. Frames less than 1/97 apart could share a seed and look frozen.
    Random dice(0x7E5 + static_cast<uint64_t>(phase * 97));
    Colour core = grade >= 4 ? Colour::rgb(255, 250, 200) : Colour::rgb(230, 246, 255);
    Colour glow = grade >= 4 ? Colour{1, 0.85f, 0.3f, 0.5f} : Colour{0.45f, 0.75f, 1, 0.5f};
    canvas.fill(Shape::capsule({w * 0.5f, 4}, {w * 0.5f, h - 4}, w * 0.7f),
                Paint::linear({0, 0}, glow.withAlpha(0), {w * 0.5f, 0}, glow));
    std::vector<Vec2> points;
    int segments = 9;
    for (int i = 0; i <= segments; ++i) {
        float y = 3 + (h - 6) * static_cast<float>(i) / static_cast<float>(segments);
        // Both ends stay on the middle line, so the beam still meets tower and target after
        // stretching. Only the inner points sway, by up to 7.8 units on a canvas 26 wide.
        float x = w * 0.5f + (i == 0 || i == segments ? 0.0f : dice.between(-w * 0.3f, w * 0.3f));
        points.push_back({x, y});
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        canvas.fill(Shape::capsule(points[i], points[i + 1], 5), glow.withAlpha(0.8f));
        canvas.fill(Shape::capsule(points[i], points[i + 1], 2.2f), core);
    }
}

void glob(Canvas& canvas, int grade, float phase) {
    float w = canvas.width();
    float h = canvas.height();
    float wobble = std::sin(phase * 2 * ArtKit::kPi) * 1.5f;
    Vec2 head{w * 0.36f, h * 0.5f};
    Colour bright = grade >= 4 ? Colour::rgb(220, 255, 120) : Colour::rgb(170, 250, 90);
    Colour deep = Colour::rgb(50, 150, 30);
    // Head and tail are joined before the outline is drawn, so a single line runs round the drop
    // with no seam between them.
    Shape drop = Shape::circle(head, h * 0.36f + wobble * 0.3f)
                     .unitedWith(Shape::polygon({{head.x, head.y - h * 0.34f},
                                                 {w - 3, h * 0.5f + wobble},
                                                 {head.x, head.y + h * 0.34f}}));
    canvas.fillOutlined(drop, Paint::radial(head - Vec2(2, 3), h * 0.6f, bright, deep),
                        Colour::rgb(30, 80, 20), 1.2f);
    canvas.fill(Shape::circle(head - Vec2(2, 2.5f), h * 0.1f), Colour{1, 1, 1, 0.7f});
}

// The splinters slide outwards and lengthen with t: they span 0.2 to 0.45 of r at the start and
// 0.6 to 0.95 at the end. Nothing fades out fully; the last frame still has opacities of 0.4 for
// them and 0.3 for the star.
void splinters(Canvas& canvas, float t) {
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.45f;
    canvas.fill(Shape::star(c, r * (0.5f + 0.5f * t), r * 0.25f, 8, t * 20),
                Colour::rgb(255, 240, 170), 1 - t * 0.7f);
    for (int i = 0; i < 6; ++i) {
        float angle = static_cast<float>(i) * ArtKit::kPi / 3 + 0.3f;
        Vec2 dir{std::cos(angle), std::sin(angle)};
        canvas.fill(
            Shape::capsule(c + dir * r * (0.2f + 0.4f * t), c + dir * r * (0.45f + 0.5f * t), 2.5f),
            Colour::rgb(200, 150, 90), 1 - t * 0.6f);
    }
}

void blast(Canvas& canvas, float t, int grade) {
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.46f;
    float grow = 0.4f + 0.6f * t;
    Colour hot = grade >= 4 ? Colour::rgb(255, 255, 220) : Colour::rgb(255, 240, 160);
    canvas.fill(Shape::circle(c, r * grow),
                Paint::radial(c, r * grow, hot.withAlpha(1 - t * 0.6f), Colour{1, 0.4f, 0.1f, 0}));
    // The seed changes with t, so the puffs land elsewhere in each frame: five frames add 0, 25,
    // 50, 75 and 100 to it.
    Random dice(0xB1A + static_cast<uint64_t>(t * 100));
    for (int i = 0; i < 5; ++i) {
        float angle = dice.between(0, 2 * ArtKit::kPi);
        Vec2 at = c + Vec2(std::cos(angle), std::sin(angle)) * r * 0.45f * grow;
        canvas.fill(Shape::circle(at, r * 0.28f * grow),
                    Paint::radial(at, r * 0.3f, Colour{1, 0.7f, 0.2f, 0.9f - t * 0.7f},
                                  Colour{0.5f, 0.45f, 0.4f, 0.4f * t}));
    }
}

void sparks(Canvas& canvas, float t) {
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.45f;
    Random dice(0x5A + static_cast<uint64_t>(t * 100));
    canvas.fill(Shape::circle(c, r * 0.5f),
                Paint::radial(c, r * 0.5f, Colour{0.8f, 0.93f, 1, 0.9f}, Colour{0.4f, 0.7f, 1, 0}));
    // Each spark is two strokes that share point b: it leaves near the centre, bends 0.4 radians
    // one way and ends 0.1 radians the other way. The tip lies at most r from the centre, which
    // keeps it on the canvas.
    for (int i = 0; i < 6; ++i) {
        float angle = dice.between(0, 2 * ArtKit::kPi);
        Vec2 a = c + Vec2(std::cos(angle), std::sin(angle)) * r * 0.15f;
        Vec2 b = c + Vec2(std::cos(angle + 0.4f), std::sin(angle + 0.4f)) * r * (0.5f + 0.3f * t);
        Vec2 d = c + Vec2(std::cos(angle - 0.1f), std::sin(angle - 0.1f)) * r * (0.8f + 0.2f * t);
        canvas.fill(Shape::capsule(a, b, 2.6f).unitedWith(Shape::capsule(b, d, 2)),
                    Colour::rgb(220, 245, 255), 1 - t * 0.5f);
    }
}

void venomCloud(Canvas& canvas, float phase) {
    // Loops without end on a poisoned monster: the cloud breathes and its bubbles turn round.
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.4f;
    float breath = 1 + 0.08f * std::sin(phase * 2 * ArtKit::kPi);
    for (int i = 0; i < 5; ++i) {
        // Over one loop the ring of puffs turns by only a fifth, 72 degrees, which brings each
        // puff to where its neighbour began, so the loop has no jump. The 0.2 belongs to the count
        // of 5; change them together.
        float angle = static_cast<float>(i) * 2 * ArtKit::kPi / 5 + phase * 2 * ArtKit::kPi * 0.2f;
        Vec2 at = c + Vec2(std::cos(angle), std::sin(angle) * 0.6f) * r * 0.45f * breath;
        canvas.fill(Shape::circle(at, r * 0.42f),
                    Paint::radial(at, r * 0.45f, Colour{0.55f, 0.95f, 0.3f, 0.55f},
                                  Colour{0.3f, 0.7f, 0.1f, 0}));
    }
    for (int i = 0; i < 4; ++i) {
        float angle = static_cast<float>(i) * ArtKit::kPi * 0.5f + phase * 2 * ArtKit::kPi;
        Vec2 at = c + Vec2(std::cos(angle), std::sin(angle)) * r * 0.5f;
        canvas.fillOutlined(Shape::circle(at, 3.5f), Colour::rgb(200, 255, 140),
                            Colour::rgb(40, 120, 20), 1);
    }
}

}  // namespace

engine::Size ProjectileArt::bulletSize(int towerType) {
    switch (towerType) {
        case 1:
            return {22, 22};
        case 2:
            return {26, 140};
        case 3:
            return {30, 20};
        default:
            return {46, 12};
    }
}

engine::Size ProjectileArt::hitSize(int towerType) {
    switch (towerType) {
        case 1:
            return {70, 70};
        case 2:
            return {60, 60};
        case 3:
            return {60, 60};
        default:
            return {50, 50};
    }
}

engine::Image ProjectileArt::bullet(int towerType, int grade, int index, int count) {
    Canvas canvas(bulletSize(towerType));
    float phase = phaseOf(index, count);
    switch (towerType) {
        case 1:
            cannonball(canvas, grade, phase);
            break;
        case 2:
            beam(canvas, grade, phase);
            break;
        case 3:
            glob(canvas, grade, phase);
            break;
        default:
            arrow(canvas, grade, phase);
            break;
    }
    return canvas.takeImage();
}

engine::Image ProjectileArt::hit(int towerType, int grade, int index, int count) {
    Canvas canvas(hitSize(towerType));
    float t = progressOf(index, count);
    switch (towerType) {
        case 1:
            blast(canvas, t, grade);
            break;
        case 2:
            sparks(canvas, t);
            break;
        case 3:
            // The cloud loops, so it takes the phase; with progress its first and last frames
            // would show the same picture twice.
            venomCloud(canvas, phaseOf(index, count));
            break;
        default:
            splinters(canvas, t);
            break;
    }
    return canvas.takeImage();
}

}  // namespace assetgen
