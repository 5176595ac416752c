/*
 * Paints the frames of the game's effects with shapes and gradients, finding the painter by art
 * name in one table that serves both public methods. A painter usually turns the frame's place in
 * its animation into a progress value and derives sizes, positions and opacity from it and the
 * canvas size. Layers go down back to front, so the order of the calls decides what covers what.
 * Irregular shapes draw from a generator passed by reference, so adding, removing or reordering a
 * draw changes the shapes that come after it.
 */
#include "assets/generator/EffectArt.h"

#include <algorithm>
#include <cmath>

#include "assets/generator/ArtKit.h"
#include "assets/generator/ArtTable.h"
#include "assets/generator/Random.h"

namespace assetgen {
namespace {

using engine::Rect;
using engine::Vec2;

const Colour kInk = ArtKit::kInk;

// How far through its animation the frame is, from 0 to 1.
float progressOf(const FrameRequest& request) {
    // Dividing by count minus one makes the last frame land exactly on 1: five frames give 0,
    // 0.25, 0.5, 0.75 and 1. A single frame stays at 0 and avoids dividing by zero.
    return request.count > 1
               ? static_cast<float>(request.position) / static_cast<float>(request.count - 1)
               : 0.0f;
}

// A cartoon cloud: overlapping balls under one outline.
Shape cloudOf(Vec2 centre, float radius, int balls, Random& dice) {
    // The ranges keep the cloud in one piece. An outer ball sits at most 0.55 radius out and is at
    // least 0.38 wide in radius, so it overlaps this middle ball, and its far side lies between
    // 0.73 and 1.05 radius, so it still bulges past it.
    Shape cloud = Shape::circle(centre, radius * 0.62f);
    for (int i = 0; i < balls; ++i) {
        // Each ball takes three draws, for angle, distance and size, so the number of balls
        // decides how far the generator moves on.
        float angle = static_cast<float>(i) * 2 * ArtKit::kPi / static_cast<float>(balls) +
                      dice.between(-0.3f, 0.3f);
        Vec2 at =
            centre + Vec2(std::cos(angle), std::sin(angle)) * radius * dice.between(0.35f, 0.55f);
        cloud = cloud.unitedWith(Shape::circle(at, radius * dice.between(0.38f, 0.5f)));
    }
    return cloud;
}

void fireCloud(Canvas& canvas, Vec2 centre, float radius, Random& dice, float opacity) {
    Shape cloud = cloudOf(centre, radius, 7, dice);
    // The grown copy goes down first, and the part left showing around the cloud becomes its dark
    // rim.
    canvas.fill(cloud.grown(3), Colour::rgb(150, 30, 10), opacity);
    canvas.fill(
        cloud, Paint::radial(centre, radius, Colour::rgb(255, 250, 190), Colour::rgb(255, 110, 20)),
        opacity);
    // The hot core is a cloud of its own, not a scaled copy, so one call uses 36 draws: 21 for
    // seven balls and 15 for five.
    canvas.fill(cloudOf(centre - Vec2(0, radius * 0.1f), radius * 0.5f, 5, dice),
                Colour::rgb(255, 255, 230), opacity * 0.8f);
}

void puffCloud(Canvas& canvas, Vec2 centre, float radius, Random& dice, float opacity,
               const Colour& light, const Colour& dark, const Colour& edge) {
    Shape cloud = cloudOf(centre, radius, 6, dice);
    canvas.fill(cloud.grown(2.5f), edge, opacity);
    // The light centre is moved up and left by 0.3 radius on each axis, about 0.42 in all. The
    // gradient's 1.4 radius makes up for that, so the dark tone is reached near the far lower
    // right edge.
    canvas.fill(
        cloud,
        Paint::radial(centre - Vec2(radius * 0.3f, radius * 0.3f), radius * 1.4f, light, dark),
        opacity);
}

void smokeCloud(Canvas& canvas, Vec2 centre, float radius, Random& dice, float opacity) {
    puffCloud(canvas, centre, radius, dice, opacity, Colour::rgb(210, 206, 200),
              Colour::rgb(130, 126, 120), Colour::rgb(70, 66, 62));
}

void burst(Canvas& canvas, Vec2 centre, float radius, float opacity) {
    Shape star = Shape::star(centre, radius, radius * 0.55f, 12, 7);
    canvas.fill(star.grown(3), Colour::rgb(230, 90, 20), opacity);
    canvas.fill(
        star, Paint::radial(centre, radius, Colour::rgb(255, 255, 240), Colour::rgb(255, 210, 60)),
        opacity);
}

void embers(Canvas& canvas, Vec2 origin, float reach, float t, Random& dice, bool upwards) {
    for (int i = 0; i < 10; ++i) {
        // The y axis points down, so negative angles lie above the origin; the 0.05 margins keep
        // sparks from flying out level.
        float angle = upwards ? dice.between(-ArtKit::kPi * 0.95f, -ArtKit::kPi * 0.05f)
                              : dice.between(0, 2 * ArtKit::kPi);
        Vec2 at =
            origin + Vec2(std::cos(angle), std::sin(angle)) * reach * dice.between(0.5f, 1.0f);
        // Sparks shrink from 5.4 to 0.9. Starting from 1.2 rather than 1 keeps the radius above
        // zero on the last frame.
        canvas.fillOutlined(Shape::circle(at, 4.5f * (1.2f - t)), Colour::rgb(255, 210, 80),
                            Colour::rgb(200, 70, 20), 1.2f);
    }
}

void explosion(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    float t = progressOf(request);
    float w = canvas.width();
    float h = canvas.height();
    // Anchored at its bottom centre by the game: everything rises from the ground.
    Vec2 ground{w * 0.5f, h - 14};
    // The seed is the same for each frame, so shapes hold still between frames that take the same
    // branches. When smoke begins or fire ends, the number of draws changes and later shapes are
    // dealt anew.
    Random dice(0xB0B);
    // The ground shadow reaches full width at t = 0.4, while its opacity falls from 0.45 to 0.135
    // at the end.
    canvas.fill(Shape::ellipse(ground, w * 0.36f * std::min(1.0f, 0.4f + t * 1.5f), 10),
                Colour{0.15f, 0.1f, 0.05f, 0.45f * (1 - t * 0.7f)});
    float rise = t * h * 0.35f;
    // Smoke is painted before the flash and the fire, so it shows behind them while they last and
    // alone afterwards.
    if (t > 0.35f) {
        // Smoke stays solid until t = 0.64 and then thins to 0.1, so the last frame still shows a
        // trace.
        float fade = std::min(1.0f, (1.0f - t) * 2.5f + 0.1f);
        smokeCloud(canvas, ground - Vec2(w * 0.12f, h * 0.3f + rise), w * 0.2f, dice, fade);
        smokeCloud(canvas, ground - Vec2(-w * 0.14f, h * 0.38f + rise * 1.2f), w * 0.18f, dice,
                   fade);
    }
    // The limit ends the flash while its opacity is still about 0.4, before 1 - 2t could go below
    // zero.
    if (t < 0.3f) {
        burst(canvas, ground - Vec2(0, h * 0.3f), w * (0.3f + t), 1.0f - t * 2);
    }
    if (t < 0.8f) {
        // The fireball grows from 0.45 to full size at a third of the way, holds until t = 0.5,
        // then shrinks to about 0.7 before it is dropped at 0.8.
        float size = (0.45f + 0.55f * std::min(1.0f, t * 3)) * (1.0f - std::max(0.0f, t - 0.5f));
        fireCloud(canvas, ground - Vec2(0, h * 0.28f + rise * 0.6f), w * 0.3f * size, dice, 1.0f);
    }
    embers(canvas, ground - Vec2(0, h * 0.2f), h * (0.25f + 0.5f * t), t, dice, true);
}

void bigExplosion(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    float t = progressOf(request);
    float w = canvas.width();
    float h = canvas.height();
    Vec2 c = canvas.centre();
    Random dice(0xB16);
    // One factor, from 0.3 to 1, drives the ring, the spread of smoke and fire and the reach of
    // the embers, so they move outward together.
    float wave = 0.3f + 0.7f * t;
    canvas.stroke(Shape::ellipse(c, w * 0.47f * wave, h * 0.45f * wave),
                  Colour{1, 0.95f, 0.8f, 1 - t}, 14 * (1 - t) + 3);
    for (int i = 0; i < 6; ++i) {
        float angle = static_cast<float>(i) * ArtKit::kPi / 3 + 0.4f;
        // The offsets use width and height separately, so the smoke follows an ellipse shaped like
        // the canvas.
        Vec2 at = c + Vec2(std::cos(angle) * w, std::sin(angle) * h) * 0.3f * wave;
        if (t > 0.3f) {
            smokeCloud(canvas, at, w * 0.12f * (0.8f + t * 0.4f), dice,
                       std::min(1.0f, (1.0f - t) * 2.2f + 0.15f));
        }
    }
    // At 0.35 the flash opacity is down to 0.125; running the branch past 0.4 would make it
    // negative.
    if (t < 0.35f) {
        burst(canvas, c, h * (0.3f + t * 0.8f), 1.0f - t * 2.5f);
    }
    if (t < 0.85f) {
        // Same grow, hold and shrink curve as in the smaller blast, but shrinking starts at 0.55
        // and is steeper, reaching 0.55 of full size near the cut at 0.85.
        float size =
            (0.5f + 0.5f * std::min(1.0f, t * 3)) * (1.0f - std::max(0.0f, t - 0.55f) * 1.5f);
        for (int i = 0; i < 3; ++i) {
            float angle = static_cast<float>(i) * 2 * ArtKit::kPi / 3;
            fireCloud(canvas, c + Vec2(std::cos(angle), std::sin(angle)) * w * 0.1f * wave,
                      w * 0.2f * size, dice, 1.0f);
        }
    }
    embers(canvas, c, h * 0.5f * wave, t, dice, false);
}

void puff(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    float t = progressOf(request);
    Vec2 c = canvas.centre();
    float r = canvas.width() * (0.18f + 0.2f * t);
    // Adding the position to the seed gives each frame its own wobble, so the puff seems to churn.
    Random dice(0xFF + static_cast<uint64_t>(request.position));
    for (int i = 0; i < 6; ++i) {
        float angle = static_cast<float>(i) * ArtKit::kPi / 3.0f + dice.between(-0.3f, 0.3f);
        Vec2 at = c + Vec2(std::cos(angle), std::sin(angle)) * r * 0.9f;
        canvas.fillOutlined(Shape::circle(at, r * 0.55f), Colour::rgb(236, 232, 226),
                            Colour::rgb(150, 146, 140), 2);
    }
    // This disc hides the outlines where the ring of balls meets inside, leaving only the outer
    // contour.
    canvas.fill(Shape::circle(c, r * 0.8f), Colour::rgb(246, 244, 240));
    // Fades what is on the canvas so far, down to 0.45 alpha at the end. The stars must come after
    // it, as they carry their own fade and would otherwise be dimmed twice.
    canvas.transform(
        [t](const Colour& colour, Vec2) { return colour.scaledAlpha(1.0f - t * 0.55f); });
    for (int i = 0; i < 4; ++i) {
        float angle = static_cast<float>(i) * ArtKit::kPi * 0.5f + ArtKit::kPi * 0.25f;
        // On the last frame a star lies 1.7 * 0.38 = 0.646 of the width from the centre, about
        // 0.46 along each axis on the diagonal, so its middle stays inside a square canvas.
        Vec2 at = c + Vec2(std::cos(angle), std::sin(angle)) * r * (1.5f + 0.2f * t);
        canvas.fill(Shape::star(at, 7, 3, 4), Colour::rgb(255, 240, 140), 1 - t * 0.5f);
    }
}

void dust(Canvas& canvas, const FrameRequest& request, bool removing) {
    float t = progressOf(request);
    float w = canvas.width();
    float h = canvas.height();
    Vec2 ground{w * 0.5f, h * 0.72f};
    // Different bases give building and removing different clouds, and the position varies them
    // from frame to frame.
    Random dice((removing ? 0xDE : 0xB1) + static_cast<uint64_t>(request.position));
    for (int i = 0; i < 9; ++i) {
        // Runs from -1 to 1 in steps of a quarter, so the puffs line up evenly across the ground
        // with the fifth at the middle.
        float side = static_cast<float>(i - 4) / 4.0f;
        Vec2 at = ground + Vec2(side * w * (0.16f + 0.26f * t),
                                -std::abs(side) * 6 - t * 14 + dice.between(-4, 4));
        puffCloud(canvas, at, (16 + 10 * t) * dice.between(0.8f, 1.2f), dice, 0.95f - t * 0.6f,
                  Colour::rgb(240, 226, 196), Colour::rgb(196, 170, 130), Colour::rgb(120, 96, 66));
    }
    if (removing) {
        for (int i = 0; i < 8; ++i) {
            float angle = dice.between(-ArtKit::kPi * 0.9f, -ArtKit::kPi * 0.1f);
            Vec2 at = ground + Vec2(std::cos(angle), std::sin(angle)) * (10 + 44 * t);
            // The squared term acts as gravity on debris that otherwise flies straight out: the
            // drop is 10 at half time and 40 at the end.
            at.y += 40 * t * t;
            canvas.fillOutlined(Shape::rect({at.x - 4, at.y - 3, 8, 6}, 1.5f),
                                Colour::rgb(150, 110, 70), kInk, 1);
        }
    } else {
        for (int i = 0; i < 6; ++i) {
            float angle = dice.between(-ArtKit::kPi, 0);
            Vec2 at = ground + Vec2(std::cos(angle) * w * 0.35f, std::sin(angle) * h * 0.6f) *
                                   (0.4f + 0.6f * t);
            canvas.fill(Shape::star(at, 8 * (1.1f - t * 0.5f), 3, 4), Colour::rgb(255, 246, 170),
                        1 - t * 0.6f);
        }
    }
}

void warning(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    // Only position 1 is the bright state, so two frames make a blink and further ones would look
    // like the first.
    float strong = request.position == 1 ? 1.0f : 0.0f;
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.5f - 2;
    // The glow ends fully transparent at its rim, so no hard circle shows around the sign.
    canvas.fill(Shape::circle(c, r),
                Paint::radial(c, r, Colour{1, 0.2f, 0.1f, 0.55f + 0.3f * strong},
                              Colour{1, 0.1f, 0.1f, 0}));
    float s = canvas.width() * (0.34f + 0.04f * strong);
    Shape sign = Shape::polygon(
        {{c.x, c.y - s}, {c.x + s * 0.95f, c.y + s * 0.7f}, {c.x - s * 0.95f, c.y + s * 0.7f}});
    canvas.fillOutlined(sign.grown(-3),
                        Paint::vertical(c.y - s, Colour::rgb(255, 230, 90), c.y + s * 0.7f,
                                        Colour::rgb(255, 150, 20)),
                        kInk, 4);
    TextRenderer::Style style;
    style.size = s * 0.9f;
    style.fill = Colour::rgb(200, 20, 20);
    style.outlineWidth = 0;
    // The box ends 0.65 s below the centre, just above the triangle's base at 0.7 s, which keeps
    // the mark inside the sign.
    ArtKit::write(canvas, text, "!", {c.x - s * 0.4f, c.y - s * 0.45f, s * 0.8f, s * 1.1f}, style);
}

// The frame request is ignored, so each frame is the same. The fills are partly transparent so
// that what the game draws beneath stays visible.
void iceBlock(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    float w = canvas.width();
    float h = canvas.height();
    Rect cube{4, 4, w - 8, h - 8};
    canvas.fillOutlined(Shape::rect(cube, 10),
                        Paint::linear({0, 0}, Colour{0.82f, 0.95f, 1, 0.55f}, {w, h},
                                      Colour{0.4f, 0.7f, 0.95f, 0.6f}),
                        Colour{0.9f, 0.98f, 1, 0.9f}, 2.5f);
    canvas.fill(Shape::polygon({{10, 10}, {w * 0.45f, 10}, {10, h * 0.45f}}),
                Colour{1, 1, 1, 0.45f});
    canvas.fill(Shape::capsule({w * 0.62f, h * 0.22f}, {w * 0.8f, h * 0.4f}, 4),
                Colour{1, 1, 1, 0.5f});
    canvas.fill(Shape::capsule({w * 0.25f, h * 0.72f}, {w * 0.4f, h * 0.84f}, 3),
                Colour{1, 1, 1, 0.35f});
}

void iceOverlay(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    // Stretched to the whole map height by the game, so it varies across, hardly down.
    float w = canvas.width();
    float h = canvas.height();
    float strength = request.position == 0 ? 0.7f : 1.0f;
    canvas.fill(Shape::rect({0, 0, w, h}), Colour{0.7f, 0.88f, 1, 0.22f * strength});
    for (float side : {0.0f, 1.0f}) {
        float edge = side * w;
        // Points from the edge towards the middle, so one loop body serves both sides: the strip
        // starts at 0 on the left and at w - 90 on the right, strongest at the border.
        float inward = side == 0 ? 1.0f : -1.0f;
        canvas.fill(Shape::rect({std::min(edge, edge + inward * 90), 0, 90, h}),
                    Paint::linear({edge, 0}, Colour{0.9f, 0.97f, 1, 0.75f * strength},
                                  {edge + inward * 90, 0}, Colour{0.8f, 0.93f, 1, 0}));
    }
    Random dice(0x1CE + static_cast<uint64_t>(request.position));
    for (int i = 0; i < 40; ++i) {
        float x = dice.between(0, w);
        // A streak starts at most 0.6 of the height down and is at most 0.4 long, so its end point
        // never passes the bottom.
        float top = dice.between(0, h * 0.6f);
        canvas.fill(Shape::capsule({x, top}, {x, top + dice.between(h * 0.2f, h * 0.4f)}, 2.5f),
                    Colour{1, 1, 1, dice.between(0.15f, 0.4f) * strength});
    }
}

void spinner(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.36f;
    for (int i = 0; i < 8; ++i) {
        float angle = static_cast<float>(i) * ArtKit::kPi / 4.0f - ArtKit::kPi * 0.5f;
        // The lead moves three dots per frame. As 3 and 8 share no factor, eight frames light each
        // dot once: 0, 3, 6, 1, 4, 7, 2, 5.
        int lead = (request.position * 3) % 8;
        // Adding 8 before the remainder avoids a negative result: with the lead at 3, dot 5 is (3
        // - 5 + 8) % 8 = 6 behind.
        int behind = (lead - i + 8) % 8;
        // The trail fades 1, 0.78, 0.56, 0.34 and then rests at 0.25, so the remaining dots stay
        // faintly gold.
        float glow = std::max(0.25f, 1.0f - static_cast<float>(behind) * 0.22f);
        Vec2 at = c + Vec2(std::cos(angle), std::sin(angle)) * r;
        canvas.fillOutlined(Shape::circle(at, canvas.width() * 0.08f),
                            Colour::mix(Colour::rgb(150, 110, 60), ArtKit::kGold, glow), kInk, 2);
    }
}

const ArtTable& arts() {
    // Built once, on first use. The two dust entries are wrapped in lambdas because the shared
    // painter takes a flag where the table expects a text renderer.
    static const ArtTable table{{
        {"explosion", explosion},
        {"bigExplosion", bigExplosion},
        {"puff", puff},
        {"buildDust", [](Canvas& c, const FrameRequest& r, TextRenderer&) { dust(c, r, false); }},
        {"removeDust", [](Canvas& c, const FrameRequest& r, TextRenderer&) { dust(c, r, true); }},
        {"warning", warning},
        {"iceBlock", iceBlock},
        {"iceOverlay", iceOverlay},
        {"spinner", spinner},
    }};
    return table;
}

}  // namespace

bool EffectArt::knows(const std::string& art) {
    return arts().knows(art);
}

bool EffectArt::paint(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    return arts().paint(canvas, request, text);
}

}  // namespace assetgen
