/*
 * Paints one animation frame of a monster from its data record. The record decides the canvas size
 * and a Look, the frame index becomes a phase angle, and one painter per body plan draws the
 * figure. Painters place parts as fractions of the canvas, so one drawing serves several sizes,
 * and stack them from back to front, so reordering calls changes what hides what. Movement comes
 * from sines that repeat after a full turn of the phase, which lets the last frame lead back into
 * the first.
 */
#include "assets/generator/CreatureArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "assets/generator/ArtKit.h"
#include "assets/generator/Canvas.h"
#include "assets/generator/Random.h"

namespace assetgen {
namespace {

using engine::Rect;
using engine::Vec2;

const Colour kInk = ArtKit::kInk;

// A value added here also needs its painter in the switch in paint, or its frames stay blank.
enum class Plan { Slime, Beetle, Imp, Bat, Ogre, Beast, Ghost, Golem, Dragon };

// Converts hue, saturation and value to an opaque colour, with hue running once round the wheel
// from 0 to 1. Hue 0.5 with saturation 0.55 and value 0.85 lands in sector 3 with f at 0, giving
// red 0.38 and green and blue 0.85, a soft cyan.
Colour hueColour(float hue, float saturation, float value) {
    float h = hue * 6.0f;
    // The remainder brings hue 1 back to sector 0, the same red as hue 0. A hue below 0 is not
    // wrapped, so callers must pass 0 or more.
    int sector = static_cast<int>(std::floor(h)) % 6;
    float f = h - std::floor(h);
    // In every sector one channel holds the full value and one the floor p; the third falls along
    // q or rises along t as f goes from 0 to 1.
    float p = value * (1 - saturation);
    float q = value * (1 - saturation * f);
    float t = value * (1 - saturation * (1 - f));
    switch (sector) {
        case 0:
            return {value, t, p, 1};
        case 1:
            return {q, value, p, 1};
        case 2:
            return {p, value, t, 1};
        case 3:
            return {p, q, value, 1};
        case 4:
            return {t, p, value, 1};
        default:
            return {value, p, q, 1};
    }
}

// Everything a painter knows about the monster; size reaches it through the canvas and movement
// through the phase.
struct Look {
    Plan plan;
    Colour body;
    Colour belly;
    // Read by the slime, beetle, imp and bat painters; the other plans draw no armour.
    bool armoured;
    // Adds a crown, in the ogre and dragon painters.
    bool boss;
    // Splits the beast plan in two: set, it gives pointed ears, a thick tail and an angry eye;
    // clear, round pink ears and a thin tail.
    bool pointedEars;
};

struct Kind {
    // Must be lower case, because it is searched for in lower-cased text.
    const char* word;
    Plan plan;
    Colour body;
};

// Kinds the game's data is likely to name get their own build and colour; any other kind takes
// one of the small builds and a colour from its name.
const Kind kKinds[] = {
    {"slime", Plan::Slime, Colour::rgb(110, 210, 120)},
    {"rat", Plan::Beast, Colour::rgb(150, 128, 108)},
    {"wolf", Plan::Beast, Colour::rgb(128, 140, 164)},
    {"beetle", Plan::Beetle, Colour::rgb(150, 90, 200)},
    {"bat", Plan::Bat, Colour::rgb(130, 86, 160)},
    {"ghost", Plan::Ghost, Colour::rgb(226, 238, 255)},
    {"knight", Plan::Imp, Colour::rgb(176, 186, 206)},
    {"golem", Plan::Golem, Colour::rgb(156, 150, 138)},
    {"ogre", Plan::Ogre, Colour::rgb(150, 176, 92)},
    {"dragon", Plan::Dragon, Colour::rgb(214, 64, 50)},
    {"goblin", Plan::Imp, Colour::rgb(120, 190, 80)},
    {"spider", Plan::Beetle, Colour::rgb(80, 70, 90)},
};

// Derives the look from the record alone. paint calls this again for each frame, so anything
// varying between calls would make the creature change colour during its animation.
Look lookOf(const GameContent::Monster& monster) {
    // Seeding from the image name gives monsters that share an image the same rolled colour and
    // build, unless a kind word in their code or name overrides them.
    std::string identity = monster.image.empty() ? monster.code : monster.image;
    std::string words = identity + " " + monster.code + " " + monster.name;
    std::transform(words.begin(), words.end(), words.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Random dice(Random::seedOf(identity));
    Look look{};
    look.boss = monster.isBoss != 0;
    const Plan plans[] = {Plan::Slime, Plan::Beetle, Plan::Imp, Plan::Bat};
    // These are fallbacks that the table below may replace: a boss whose name holds "dragon" is
    // drawn as a dragon, while one matching no kind becomes an ogre.
    look.plan = look.boss ? Plan::Ogre : plans[Random::seedOf(identity) % 4];
    look.body = hueColour(dice.unit(), 0.55f, 0.85f);
    // A word counts anywhere in the text, even inside a longer one, and the first match in table
    // order wins. "Slime Knight" therefore takes the slime's build and colour, and gets its helmet
    // from the separate armour test further down.
    for (const Kind& kind : kKinds) {
        if (words.find(kind.word) != std::string::npos) {
            look.plan = kind.plan;
            look.body = kind.body;
            break;
        }
    }
    // Must follow the loop, so that the belly is a lighter tone of the final body colour and not
    // of the rolled one.
    look.belly = look.body.shade(1.45f);
    look.armoured = words.find("knight") != std::string::npos;
    look.pointedEars = words.find("wolf") != std::string::npos;
    return look;
}

// Draws an eye of radius r looking to the right: the pupil sits 0.3 r off centre, with a small
// highlight above it. An angry eye has a red pupil and a brow.
void eye(Canvas& canvas, Vec2 at, float r, bool angry) {
    // The rim stays at least one point wide, which takes effect for radii below 4. An eye of
    // radius 3.6 would otherwise get a rim of 0.9.
    canvas.fillOutlined(Shape::circle(at, r), ArtKit::kWhite, kInk, std::max(1.0f, r * 0.25f));
    canvas.fill(Shape::circle(at + Vec2(r * 0.3f, 0), r * 0.5f),
                angry ? Colour::rgb(200, 20, 20) : kInk);
    canvas.fill(Shape::circle(at + Vec2(r * 0.1f, -r * 0.3f), r * 0.22f), ArtKit::kWhite);
    if (angry) {
        // With y pointing down, the right end of the brow is the lower one, which makes a frown on
        // a face turned right.
        canvas.fill(Shape::capsule(at + Vec2(-r * 1.1f, -r * 1.3f), at + Vec2(r * 0.9f, -r * 0.7f),
                                   r * 0.4f),
                    kInk);
    }
}

// `top` is the middle of the dome's flat lower edge, not its highest point; the dome rises r above
// it and the spike reaches 1.45 r.
void helmet(Canvas& canvas, Vec2 top, float r) {
    // The rectangle ends exactly at top.y, so the upper half of the circle remains. Its spare
    // point on the other three sides keeps them from trimming the curve.
    Shape dome =
        Shape::circle(top, r).within(Shape::rect({top.x - r - 1, top.y - r - 1, 2 * r + 2, r + 1}));
    canvas.fillOutlined(
        dome,
        Paint::vertical(top.y - r, Colour::rgb(226, 230, 240), top.y, Colour::rgb(120, 126, 140)),
        kInk, 1.8f);
    // The brim runs from 0.08 r above the cut to 0.18 r below it and so covers the dome's straight
    // edge.
    canvas.fillOutlined(
        Shape::rect({top.x - r * 1.08f, top.y - r * 0.08f, r * 2.16f, r * 0.26f}, 2),
        Colour::rgb(170, 176, 190), kInk, 1.2f);
    canvas.fillOutlined(Shape::polygon({{top.x - r * 0.12f, top.y - r * 0.95f},
                                        {top.x, top.y - r * 1.45f},
                                        {top.x + r * 0.12f, top.y - r * 0.95f}}),
                        Colour::rgb(200, 60, 50), kInk, 1.2f);
}

void slime(Canvas& canvas, const Look& look, float phase) {
    float w = canvas.width();
    float h = canvas.height();
    // The body grows up to 8 percent wider while it gets 8 percent lower, and the reverse half a
    // cycle later, so it seems to keep its volume.
    float squash = std::sin(phase) * 0.08f;
    Vec2 c{w * 0.5f, h * 0.6f};
    float rx = w * 0.4f * (1 + squash);
    float ry = h * 0.32f * (1 - squash);
    // The centre follows from the current height, which pins the underside at 0.92 of the canvas.
    // With a fixed centre the slime would lift off and sink into the ground as it squashes.
    Vec2 centre{c.x, h * 0.92f - ry};
    canvas.fill(Shape::ellipse({c.x, h * 0.93f}, rx * 0.9f, h * 0.05f), Colour{0, 0, 0, 0.25f});
    // Joining the lump to the main ellipse before filling gives one outline around both, with no
    // ink line where they meet.
    Shape body = Shape::ellipse(centre, rx, ry)
                     .unitedWith(Shape::ellipse(centre + Vec2(-rx * 0.15f, -ry * 0.55f), rx * 0.5f,
                                                ry * 0.6f));
    canvas.fillOutlined(body,
                        Paint::radial(centre - Vec2(rx * 0.3f, ry * 0.5f), rx * 1.5f, look.belly,
                                      look.body.shade(0.75f)),
                        kInk, 2);
    canvas.fill(Shape::ellipse(centre - Vec2(rx * 0.35f, ry * 0.55f), rx * 0.22f, ry * 0.15f),
                Colour{1, 1, 1, 0.55f});
    eye(canvas, centre + Vec2(rx * 0.25f, -ry * 0.2f), w * 0.09f, false);
    eye(canvas, centre + Vec2(rx * 0.62f, -ry * 0.15f), w * 0.075f, false);
    // The rectangle starts just under the ring's centre and leaves its lower arc, which reads as a
    // smile.
    canvas.fill(Shape::ring(centre + Vec2(rx * 0.45f, ry * 0.05f), w * 0.08f, 2)
                    .within(Shape::rect({centre.x, centre.y + ry * 0.08f, rx, ry})),
                kInk);
    if (look.armoured) {
        helmet(canvas, centre + Vec2(rx * 0.1f, -ry * 0.95f), w * 0.2f);
    }
}

// Draws `pairs` single legs in a row centred on the hip. Painters mostly call it before the body,
// so that the body hides the upper ends.
void legs(Canvas& canvas, Vec2 hip, float spread, float length, float phase, int pairs,
          const Colour& colour, float width) {
    for (int i = 0; i < pairs; ++i) {
        // Two legs stand half a spread to either side of the hip; three stand at minus one, zero
        // and plus one spread.
        float offset = (static_cast<float>(i) - static_cast<float>(pairs - 1) * 0.5f) * spread;
        // Neighbouring legs are half a turn apart, so one swings forward as the next swings back,
        // by at most 35 percent of the length. The foot keeps its height below the hip and slides
        // instead of lifting.
        float swing = std::sin(phase + static_cast<float>(i) * ArtKit::kPi) * length * 0.35f;
        Vec2 root = hip + Vec2(offset, 0);
        Vec2 foot = root + Vec2(swing, length);
        canvas.fillOutlined(Shape::capsule(root, foot, width), colour, kInk, 1.5f);
    }
}

void beetle(Canvas& canvas, const Look& look, float phase) {
    float w = canvas.width();
    float h = canvas.height();
    // Doubling the phase gives two bobs per cycle, one for each swing of the legs. The shell, head
    // and legs all hang on c and move together.
    float bob = std::sin(phase * 2) * h * 0.015f;
    Vec2 c{w * 0.46f, h * 0.58f + bob};
    canvas.fill(Shape::ellipse({w * 0.5f, h * 0.92f}, w * 0.38f, h * 0.05f),
                Colour{0, 0, 0, 0.25f});
    legs(canvas, c + Vec2(0, h * 0.1f), w * 0.22f, h * 0.24f, phase, 3, kInk.shade(1.4f), 3);
    Vec2 head = c + Vec2(w * 0.33f, h * 0.02f);
    canvas.fillOutlined(Shape::circle(head, w * 0.14f), look.body.shade(0.6f), kInk, 2);
    // Both feelers leave the head at the same point; `side` changes just the height of the tips,
    // by 3 percent of the canvas either way.
    for (float side : {-1.0f, 1.0f}) {
        canvas.fill(Shape::capsule(head + Vec2(w * 0.06f, -h * 0.08f),
                                   head + Vec2(w * 0.16f, -h * 0.2f + side * h * 0.03f), 2.5f),
                    kInk);
    }
    eye(canvas, head + Vec2(w * 0.05f, -h * 0.02f), w * 0.05f, false);
    // The ellipse reaches 0.24 h below its centre, but the rectangle cuts it at 0.12 h, which
    // gives the shell a flat underside with the legs showing beneath.
    Shape shell =
        Shape::ellipse(c, w * 0.34f, h * 0.24f).within(Shape::rect({0, 0, w, c.y + h * 0.12f}));
    // Painted after the head, so the shell overlaps the back of it and the head seems to stick out
    // from under the rim.
    canvas.fillOutlined(
        shell,
        Paint::radial(c - Vec2(w * 0.1f, h * 0.12f), w * 0.4f, look.belly, look.body.shade(0.7f)),
        kInk, 2);
    canvas.fill(Shape::capsule(c + Vec2(-w * 0.02f, -h * 0.22f), c + Vec2(-w * 0.02f, h * 0.1f), 2),
                kInk);
    // The remainder puts the spots left, right, left of the seam while they step down the shell,
    // at -0.08, -0.03 and 0.02 of the height.
    for (int i = 0; i < 3; ++i) {
        Vec2 spot = c + Vec2(-w * 0.16f + static_cast<float>(i % 2) * w * 0.26f,
                             -h * 0.08f + static_cast<float>(i) * h * 0.05f);
        canvas.fill(Shape::circle(spot, w * 0.04f), look.body.shade(0.5f));
    }
    if (look.armoured) {
        canvas.stroke(Shape::ellipse(c, w * 0.3f, h * 0.2f), Colour::rgb(200, 206, 220), 3);
    }
}

void imp(Canvas& canvas, const Look& look, float phase) {
    float w = canvas.width();
    float h = canvas.height();
    // The absolute value makes the body rise twice per cycle, once for each leg's stride, and
    // never drop below its resting height.
    float bob = std::abs(std::sin(phase)) * h * 0.03f;
    Vec2 body{w * 0.46f, h * 0.6f - bob};
    canvas.fill(Shape::ellipse({w * 0.5f, h * 0.93f}, w * 0.3f, h * 0.05f), Colour{0, 0, 0, 0.25f});
    legs(canvas, body + Vec2(0, h * 0.12f), w * 0.16f, h * 0.2f, phase, 2, look.body.shade(0.7f),
         7);
    canvas.fillOutlined(
        Shape::ellipse(body, w * 0.22f, h * 0.2f),
        Paint::vertical(body.y - h * 0.2f, look.body, body.y + h * 0.2f, look.body.shade(0.7f)),
        kInk, 2);
    canvas.fill(Shape::ellipse(body + Vec2(w * 0.04f, h * 0.04f), w * 0.12f, h * 0.11f),
                look.belly);
    float swing = std::sin(phase) * w * 0.06f;
    canvas.fillOutlined(Shape::capsule(body + Vec2(w * 0.1f, -h * 0.04f),
                                       body + Vec2(w * 0.26f + swing, h * 0.08f), 6),
                        look.body.shade(0.85f), kInk, 1.5f);
    // The head is placed from the body, so the ears, face and helmet share its bob without any
    // terms of their own.
    Vec2 head = body + Vec2(w * 0.08f, -h * 0.26f);
    // The ears come before the head, whose circle then covers their inner corners.
    for (float side : {-1.0f, 1.0f}) {
        canvas.fillOutlined(Shape::polygon({head + Vec2(side * w * 0.1f - w * 0.04f, -h * 0.06f),
                                            head + Vec2(side * w * 0.26f, -h * 0.16f),
                                            head + Vec2(side * w * 0.12f, h * 0.04f)}),
                            look.body.shade(0.9f), kInk, 1.5f);
    }
    canvas.fillOutlined(
        Shape::circle(head, w * 0.17f),
        Paint::radial(head - Vec2(w * 0.05f, h * 0.05f), w * 0.22f, look.belly, look.body), kInk,
        2);
    // The right eye is slightly larger than the left, which turns the face a little to the right;
    // the bat and the ogre use the same trick.
    eye(canvas, head + Vec2(w * 0.07f, -h * 0.02f), w * 0.055f, false);
    eye(canvas, head + Vec2(-w * 0.05f, -h * 0.02f), w * 0.05f, false);
    canvas.fill(
        Shape::capsule(head + Vec2(-w * 0.02f, h * 0.08f), head + Vec2(w * 0.1f, h * 0.07f), 2.5f),
        kInk);
    if (look.armoured) {
        helmet(canvas, head + Vec2(0, -h * 0.06f), w * 0.18f);
    }
}

void bat(Canvas& canvas, const Look& look, float phase) {
    float w = canvas.width();
    float h = canvas.height();
    float flap = std::sin(phase);
    // The body sinks a little while the wing tips go up and rises as they beat down, as y grows
    // downwards. The shadow has its own fixed place and stays on the ground.
    Vec2 c{w * 0.5f, h * 0.48f + flap * h * 0.04f};
    canvas.fill(Shape::ellipse({w * 0.5f, h * 0.93f}, w * 0.22f, h * 0.04f), Colour{0, 0, 0, 0.2f});
    for (float side : {-1.0f, 1.0f}) {
        float lift = flap * h * 0.22f;
        // Relative to the body, the tip travels from 0.34 h above it at full flap to 0.10 h below
        // it at the opposite end.
        Vec2 tip = c + Vec2(side * w * 0.46f, -h * 0.12f - lift);
        Shape wing = Shape::polygon({c + Vec2(side * w * 0.08f, -h * 0.06f), tip,
                                     c + Vec2(side * w * 0.36f, h * 0.08f - lift * 0.3f),
                                     c + Vec2(side * w * 0.22f, h * 0.02f),
                                     c + Vec2(side * w * 0.12f, h * 0.12f)});
        canvas.fillOutlined(wing, look.body.shade(0.65f), kInk, 2);
    }
    canvas.fillOutlined(
        Shape::ellipse(c, w * 0.17f, h * 0.2f),
        Paint::radial(c - Vec2(w * 0.05f, h * 0.08f), w * 0.25f, look.belly, look.body), kInk, 2);
    // The ears are painted over the body, unlike the wings, whose roots it hides.
    for (float side : {-1.0f, 1.0f}) {
        canvas.fillOutlined(Shape::polygon({c + Vec2(side * w * 0.04f, -h * 0.15f),
                                            c + Vec2(side * w * 0.12f, -h * 0.32f),
                                            c + Vec2(side * w * 0.14f, -h * 0.1f)}),
                            look.body, kInk, 1.5f);
    }
    eye(canvas, c + Vec2(w * 0.07f, -h * 0.05f), w * 0.05f, true);
    eye(canvas, c + Vec2(-w * 0.04f, -h * 0.05f), w * 0.045f, true);
    canvas.fill(Shape::polygon({c + Vec2(w * 0.0f, h * 0.06f), c + Vec2(w * 0.03f, h * 0.12f),
                                c + Vec2(w * 0.06f, h * 0.06f)}),
                ArtKit::kWhite);
    if (look.armoured) {
        helmet(canvas, c + Vec2(0, -h * 0.14f), w * 0.13f);
    }
}

void ogre(Canvas& canvas, const Look& look, float phase) {
    float w = canvas.width();
    float h = canvas.height();
    float bob = std::abs(std::sin(phase)) * h * 0.02f;
    Vec2 body{w * 0.46f, h * 0.58f - bob};
    canvas.fill(Shape::ellipse({w * 0.5f, h * 0.94f}, w * 0.38f, h * 0.05f), Colour{0, 0, 0, 0.3f});
    legs(canvas, body + Vec2(0, h * 0.16f), w * 0.2f, h * 0.18f, phase, 2, look.body.shade(0.6f),
         12);
    // The last argument rounds the corners by 0.18 of the width, which leaves a barrel shape
    // rather than a box.
    Shape torso =
        Shape::rect({body.x - w * 0.28f, body.y - h * 0.24f, w * 0.56f, h * 0.44f}, w * 0.18f);
    canvas.fillOutlined(
        torso,
        Paint::vertical(body.y - h * 0.24f, look.body, body.y + h * 0.2f, look.body.shade(0.65f)),
        kInk, 2.5f);
    canvas.fill(Shape::ellipse(body + Vec2(w * 0.04f, h * 0.04f), w * 0.17f, h * 0.13f),
                look.belly);
    // The belt has to follow the belly patch, since it crosses the lower part of it.
    canvas.fillOutlined(
        Shape::rect({body.x - w * 0.28f, body.y + h * 0.06f, w * 0.56f, h * 0.07f}, 2),
        Colour::rgb(120, 70, 30), kInk, 1.5f);
    float swing = std::sin(phase) * h * 0.05f;
    Vec2 shoulder = body + Vec2(w * 0.22f, -h * 0.12f);
    // The club's handle and head are both placed from the fist, so this one swing term moves the
    // whole arm and weapon.
    Vec2 fist = shoulder + Vec2(w * 0.12f, h * 0.2f + swing);
    canvas.fillOutlined(Shape::capsule(shoulder, fist, 14), look.body.shade(0.85f), kInk, 2);
    canvas.fillOutlined(
        Shape::capsule(fist + Vec2(0, -h * 0.05f), fist + Vec2(w * 0.06f, -h * 0.34f), 7),
        Colour::rgb(140, 90, 40), kInk, 1.8f);
    canvas.fillOutlined(Shape::circle(fist + Vec2(w * 0.07f, -h * 0.38f), w * 0.07f),
                        Colour::rgb(110, 70, 30), kInk, 1.8f);
    Vec2 head = body + Vec2(w * 0.1f, -h * 0.3f);
    // The horns go in before the head so that their roots disappear behind it.
    for (float side : {-1.0f, 1.0f}) {
        canvas.fillOutlined(Shape::polygon({head + Vec2(side * w * 0.08f, -h * 0.08f),
                                            head + Vec2(side * w * 0.2f, -h * 0.26f),
                                            head + Vec2(side * w * 0.15f, -h * 0.04f)}),
                            Colour::rgb(245, 238, 214), kInk, 1.8f);
    }
    canvas.fillOutlined(
        Shape::circle(head, w * 0.15f),
        Paint::radial(head - Vec2(w * 0.04f, h * 0.04f), w * 0.2f, look.belly, look.body), kInk,
        2.5f);
    eye(canvas, head + Vec2(w * 0.06f, -h * 0.02f), w * 0.04f, true);
    eye(canvas, head + Vec2(-w * 0.04f, -h * 0.02f), w * 0.035f, true);
    canvas.fill(Shape::rect({head.x - w * 0.05f, head.y + h * 0.06f, w * 0.13f, h * 0.035f}, 2),
                kInk);
    // Each tusk stands on the upper edge of the mouth, at 0.06 h, and points up to 0.02 h. The
    // loop values are the left corners as fractions of the width.
    for (float x : {-0.03f, 0.05f}) {
        canvas.fill(
            Shape::polygon({head + Vec2(w * x, h * 0.06f), head + Vec2(w * (x + 0.015f), h * 0.02f),
                            head + Vec2(w * (x + 0.03f), h * 0.06f)}),
            ArtKit::kWhite);
    }
    // An ordinary monster can have this plan too, through its name, so the crown is left to
    // bosses.
    if (!look.boss) {
        return;
    }
    Vec2 crownAt = head + Vec2(0, -h * 0.17f);
    // The points run from the lower left corner over three spikes, the middle one highest, to the
    // lower right; the closing side is the straight base.
    canvas.fillOutlined(
        Shape::polygon(
            {crownAt + Vec2(-w * 0.1f, h * 0.04f), crownAt + Vec2(-w * 0.11f, -h * 0.06f),
             crownAt + Vec2(-w * 0.04f, -h * 0.01f), crownAt + Vec2(0, -h * 0.08f),
             crownAt + Vec2(w * 0.04f, -h * 0.01f), crownAt + Vec2(w * 0.11f, -h * 0.06f),
             crownAt + Vec2(w * 0.1f, h * 0.04f)}),
        ArtKit::kGold, kInk, 1.8f);
}

void beast(Canvas& canvas, const Look& look, float phase) {
    float w = canvas.width();
    float h = canvas.height();
    float bob = std::abs(std::sin(phase)) * h * 0.02f;
    Vec2 body{w * 0.44f, h * 0.6f - bob};
    canvas.fill(Shape::ellipse({w * 0.5f, h * 0.92f}, w * 0.38f, h * 0.05f),
                Colour{0, 0, 0, 0.25f});
    // The tail, then the far legs, the body, the near legs and the head.
    Vec2 tailRoot = body + Vec2(-w * 0.26f, -h * 0.02f);
    float wag = std::sin(phase * 2) * h * 0.05f;
    // The wolf's tail is thick, in its own colour and slants upwards; the other is thin and pink
    // and hangs down. Both wag twice per cycle.
    if (look.pointedEars) {
        canvas.fillOutlined(
            Shape::capsule(tailRoot, tailRoot + Vec2(-w * 0.16f, -h * 0.12f + wag), 11),
            look.body.shade(0.85f), kInk, 1.6f);
    } else {
        canvas.fill(Shape::capsule(tailRoot, tailRoot + Vec2(-w * 0.18f, h * 0.08f + wag), 3),
                    Colour::rgb(230, 170, 170));
    }
    // The far pair is darker, starts slightly higher and runs a quarter turn ahead of the near
    // pair, so the four feet do not coincide. Drawn before the body, it looks as if it stood
    // behind it.
    legs(canvas, body + Vec2(0, h * 0.08f), w * 0.32f, h * 0.2f, phase + ArtKit::kPi * 0.5f, 2,
         look.body.shade(0.65f), 6);
    canvas.fillOutlined(Shape::ellipse(body, w * 0.28f, h * 0.16f),
                        Paint::vertical(body.y - h * 0.16f, look.body.shade(1.1f),
                                        body.y + h * 0.16f, look.body.shade(0.75f)),
                        kInk, 2);
    canvas.fill(Shape::ellipse(body + Vec2(0, h * 0.07f), w * 0.18f, h * 0.06f), look.belly);
    // The near legs follow the body and overlap it, which puts them on the viewer's side.
    legs(canvas, body + Vec2(0, h * 0.1f), w * 0.32f, h * 0.2f, phase, 2, look.body.shade(0.8f), 6);
    Vec2 head = body + Vec2(w * 0.28f, -h * 0.1f);
    for (float side : {-1.0f, 1.0f}) {
        Vec2 ear = head + Vec2(side * w * 0.05f - w * 0.02f, -h * 0.12f);
        if (look.pointedEars) {
            canvas.fillOutlined(
                Shape::polygon({ear + Vec2(-w * 0.05f, h * 0.05f), ear + Vec2(0, -h * 0.08f),
                                ear + Vec2(w * 0.05f, h * 0.05f)}),
                look.body, kInk, 1.5f);
        } else {
            canvas.fillOutlined(Shape::circle(ear, w * 0.06f), Colour::rgb(236, 180, 180), kInk,
                                1.5f);
        }
    }
    // Skull and muzzle are united before the fill, so the ink runs around the whole head and not
    // between the two.
    canvas.fillOutlined(
        Shape::circle(head, w * 0.13f)
            .unitedWith(Shape::ellipse(head + Vec2(w * 0.12f, h * 0.04f), w * 0.09f, h * 0.065f)),
        Paint::radial(head - Vec2(w * 0.04f, h * 0.04f), w * 0.2f, look.belly, look.body), kInk, 2);
    canvas.fill(Shape::circle(head + Vec2(w * 0.21f, h * 0.03f), w * 0.03f), kInk);
    eye(canvas, head + Vec2(w * 0.04f, -h * 0.03f), w * 0.045f, look.pointedEars);
}

void ghost(Canvas& canvas, const Look& look, float phase) {
    float w = canvas.width();
    float h = canvas.height();
    float hover = std::sin(phase) * h * 0.05f;
    Vec2 c{w * 0.5f, h * 0.45f + hover};
    canvas.fill(Shape::ellipse({w * 0.5f, h * 0.93f}, w * 0.24f, h * 0.04f),
                Colour{0, 0, 0, 0.15f});
    // The hem hangs from the hovering centre, so the whole sheet rises and falls while the shadow
    // stays in place.
    float bottom = c.y + h * 0.3f;
    std::vector<Vec2> outline;
    // Seventeen points from half a turn to a full turn. With y downwards the sine is negative
    // here, so the line goes from the left side (i = 0) over the top (i = 8) to the right side (i
    // = 16).
    for (int i = 0; i <= 16; ++i) {
        float a = ArtKit::kPi + ArtKit::kPi * static_cast<float>(i) / 16.0f;
        outline.push_back(c + Vec2(std::cos(a) * w * 0.3f, std::sin(a) * h * 0.3f));
    }
    // The hem continues from the right side back to the left. Walking it the other way would make
    // the outline cross itself.
    for (int i = 0; i <= 8; ++i) {
        float x = c.x + w * 0.3f - w * 0.6f * static_cast<float>(i) / 8.0f;
        // Odd points are pulled up by 0.06 h, which cuts four notches into the hem; the sine adds
        // a small ripple, shifted from point to point, that travels along it.
        float wave =
            (i % 2 == 0 ? 0.0f : h * 0.06f) + std::sin(phase + static_cast<float>(i)) * h * 0.015f;
        outline.push_back({x, bottom - wave});
    }
    Shape sheet = Shape::polygon(outline);
    // The edge colour lies under the entire sheet, so the translucent paint mixes with it. At the
    // hem, where alpha is 0.7, three tenths of the blue-grey show through.
    canvas.fillOutlined(sheet,
                        Paint::vertical(c.y - h * 0.3f, look.body.withAlpha(0.95f), bottom,
                                        look.body.shade(0.8f).withAlpha(0.7f)),
                        Colour::rgb(90, 100, 140), 2);
    for (float side : {-1.0f, 1.0f}) {
        canvas.fill(Shape::ellipse(c + Vec2(side * w * 0.09f + w * 0.04f, -h * 0.04f), w * 0.045f,
                                   h * 0.07f),
                    Colour::rgb(40, 40, 70));
    }
    canvas.fill(Shape::ellipse(c + Vec2(w * 0.06f, h * 0.1f), w * 0.05f, h * 0.04f),
                Colour::rgb(40, 40, 70));
    // The hand adds half of the hover to the movement it already gets from the centre, so the arm
    // sways slightly against the body.
    canvas.fillOutlined(Shape::capsule(c + Vec2(w * 0.2f, h * 0.04f),
                                       c + Vec2(w * 0.38f, -h * 0.04f + hover * 0.5f), 8),
                        look.body, Colour::rgb(90, 100, 140), 1.5f);
}

void golem(Canvas& canvas, const Look& look, float phase) {
    float w = canvas.width();
    float h = canvas.height();
    float bob = std::abs(std::sin(phase)) * h * 0.02f;
    Vec2 body{w * 0.48f, h * 0.56f - bob};
    canvas.fill(Shape::ellipse({w * 0.5f, h * 0.93f}, w * 0.36f, h * 0.05f), Colour{0, 0, 0, 0.3f});
    legs(canvas, body + Vec2(0, h * 0.18f), w * 0.22f, h * 0.16f, phase, 2, look.body.shade(0.7f),
         13);
    // One paint serves torso, arms and head. It is fixed in canvas coordinates around the upper
    // left of the torso, so parts further from that spot come out darker, as if lit by one light.
    Paint stone = Paint::radial(body - Vec2(w * 0.1f, h * 0.15f), w * 0.5f, look.body.shade(1.2f),
                                look.body.shade(0.7f));
    canvas.fillOutlined(
        Shape::rect({body.x - w * 0.27f, body.y - h * 0.22f, w * 0.54f, h * 0.42f}, 9), stone, kInk,
        2.5f);
    canvas.fill(
        Shape::capsule(body + Vec2(-w * 0.1f, -h * 0.1f), body + Vec2(-w * 0.02f, h * 0.02f), 2),
        kInk.withAlpha(0.6f));
    canvas.fill(
        Shape::capsule(body + Vec2(w * 0.12f, h * 0.04f), body + Vec2(w * 0.05f, h * 0.14f), 2),
        kInk.withAlpha(0.6f));
    float swing = std::sin(phase) * h * 0.06f;
    for (float side : {-1.0f, 1.0f}) {
        Vec2 shoulder = body + Vec2(side * w * 0.27f, -h * 0.14f);
        // Multiplying the swing by `side` sends one arm down as the other goes up.
        canvas.fillOutlined(
            Shape::capsule(shoulder, shoulder + Vec2(side * w * 0.06f, h * 0.24f + side * swing),
                           13),
            stone, kInk, 2);
    }
    Vec2 head = body + Vec2(w * 0.06f, -h * 0.3f);
    canvas.fillOutlined(
        Shape::rect({head.x - w * 0.13f, head.y - h * 0.1f, w * 0.26f, h * 0.18f}, 6), stone, kInk,
        2.2f);
    // Plain glowing discs take the place of eye(), so the golem has neither pupils nor whites.
    for (float side : {-1.0f, 1.0f}) {
        Vec2 at = head + Vec2(side * w * 0.05f + w * 0.03f, -h * 0.01f);
        canvas.fill(Shape::circle(at, w * 0.035f), Colour::rgb(255, 210, 80));
    }
    canvas.fill(Shape::ellipse(body + Vec2(-w * 0.1f, -h * 0.26f), w * 0.06f, h * 0.03f),
                Colour::rgb(110, 160, 70));
}

void dragon(Canvas& canvas, const Look& look, float phase) {
    float w = canvas.width();
    float h = canvas.height();
    float flap = std::sin(phase);
    Vec2 body{w * 0.44f, h * 0.6f};
    canvas.fill(Shape::ellipse({w * 0.5f, h * 0.94f}, w * 0.4f, h * 0.05f), Colour{0, 0, 0, 0.3f});
    Colour wingColour = look.body.shade(0.7f);
    // Both wings hang from this one point: the far wing is drawn now and ends up behind the body,
    // the near one comes after the head.
    Vec2 wingRoot = body + Vec2(-w * 0.02f, -h * 0.12f);
    // A positive flap raises the tip by up to a tenth of the height. The rear corner moves half as
    // far, so the wing skin seems to trail.
    Vec2 tip = wingRoot + Vec2(-w * 0.2f, -h * 0.34f - flap * h * 0.1f);
    canvas.fillOutlined(
        Shape::polygon({wingRoot, tip, wingRoot + Vec2(-w * 0.34f, -h * 0.05f - flap * h * 0.05f),
                        wingRoot + Vec2(-w * 0.2f, h * 0.02f)}),
        wingColour, kInk, 2);
    // The tail tip sways twice per cycle, and the spike below is built around the same point to
    // stay attached.
    Vec2 tailEnd = body + Vec2(-w * 0.44f, h * 0.12f + std::sin(phase * 2) * h * 0.03f);
    canvas.fillOutlined(Shape::capsule(body + Vec2(-w * 0.15f, h * 0.06f), tailEnd, 10), look.body,
                        kInk, 2);
    canvas.fillOutlined(
        Shape::polygon({tailEnd + Vec2(-w * 0.05f, 0), tailEnd + Vec2(w * 0.02f, -h * 0.07f),
                        tailEnd + Vec2(w * 0.04f, h * 0.05f)}),
        Colour::rgb(255, 200, 80), kInk, 1.5f);
    legs(canvas, body + Vec2(0, h * 0.12f), w * 0.24f, h * 0.18f, phase, 2, look.body.shade(0.75f),
         10);
    canvas.fillOutlined(Shape::ellipse(body, w * 0.25f, h * 0.18f),
                        Paint::vertical(body.y - h * 0.18f, look.body.shade(1.15f),
                                        body.y + h * 0.18f, look.body.shade(0.7f)),
                        kInk, 2.5f);
    canvas.fill(Shape::ellipse(body + Vec2(w * 0.03f, h * 0.08f), w * 0.16f, h * 0.07f),
                Colour::rgb(255, 220, 140));
    // Body, neck and head are painted in this order, each covering the join with the one before.
    Vec2 neckTop = body + Vec2(w * 0.26f, -h * 0.24f);
    canvas.fillOutlined(Shape::capsule(body + Vec2(w * 0.14f, -h * 0.06f), neckTop, 16), look.body,
                        kInk, 2);
    Vec2 head = neckTop + Vec2(w * 0.05f, -h * 0.02f);
    for (float side : {-1.0f, 1.0f}) {
        canvas.fillOutlined(
            Shape::polygon({head + Vec2(-w * 0.06f + side * w * 0.02f, -h * 0.05f),
                            head + Vec2(-w * 0.12f + side * w * 0.03f, -h * 0.17f),
                            head + Vec2(-w * 0.01f + side * w * 0.02f, -h * 0.07f)}),
            Colour::rgb(245, 236, 210), kInk, 1.5f);
    }
    canvas.fillOutlined(
        Shape::ellipse(head, w * 0.1f, h * 0.075f)
            .unitedWith(Shape::ellipse(head + Vec2(w * 0.08f, h * 0.03f), w * 0.08f, h * 0.05f)),
        Paint::radial(head, w * 0.15f, look.body.shade(1.2f), look.body), kInk, 2);
    eye(canvas, head + Vec2(w * 0.02f, -h * 0.02f), w * 0.035f, true);
    canvas.fill(Shape::circle(head + Vec2(w * 0.14f, h * 0.02f), w * 0.012f), kInk);
    // The near wing beats in step with the far one but a little wider, 0.12 h against 0.1 h, and
    // is painted lighter to bring it forward.
    Vec2 frontWingTip = wingRoot + Vec2(w * 0.02f, -h * 0.4f - flap * h * 0.12f);
    canvas.fillOutlined(Shape::polygon({wingRoot + Vec2(w * 0.06f, 0), frontWingTip,
                                        wingRoot + Vec2(-w * 0.2f, -h * 0.12f - flap * h * 0.06f),
                                        wingRoot + Vec2(-w * 0.12f, h * 0.03f)}),
                        wingColour.shade(1.15f), kInk, 2);
    // Painted after the near wing, so that a raised wing cannot hide the crown.
    if (look.boss) {
        Vec2 crownAt = head + Vec2(-w * 0.02f, -h * 0.1f);
        canvas.fillOutlined(
            Shape::polygon(
                {crownAt + Vec2(-w * 0.06f, h * 0.02f), crownAt + Vec2(-w * 0.06f, -h * 0.05f),
                 crownAt + Vec2(-w * 0.02f, -h * 0.01f), crownAt + Vec2(0, -h * 0.06f),
                 crownAt + Vec2(w * 0.02f, -h * 0.01f), crownAt + Vec2(w * 0.06f, -h * 0.05f),
                 crownAt + Vec2(w * 0.06f, h * 0.02f)}),
            ArtKit::kGold, kInk, 1.5f);
    }
}

}  // namespace

// Gives a square size in design points that depends on the monster alone, so all frames of an
// animation match. The boss test comes first and overrides speed.
engine::Size CreatureArt::sizeOf(const GameContent::Monster& monster) {
    if (monster.isBoss != 0) {
        return {120, 120};
    }
    if (monster.speed >= 90) {
        return {62, 62};
    }
    // Speeds from 1 to 45 get the large size, 46 to 89 the middle one and 90 or more the small
    // one. Zero or less is left out here and falls through to the middle size.
    if (monster.speed > 0 && monster.speed <= 45) {
        return {84, 84};
    }
    return {72, 72};
}

// `index` counts from 0 to count - 1. Frames do not depend on each other and can be painted in any
// order.
engine::Image CreatureArt::paint(const GameContent::Monster& monster, int index, int count) {
    Canvas canvas(sizeOf(monster));
    Look look = lookOf(monster);
    // Four frames give 0, a quarter, a half and three quarters of a turn. The full turn is left
    // out because it would repeat frame 0. A count of 1 or less rests at phase 0 and avoids
    // dividing by zero.
    float phase =
        count > 1 ? 2.0f * ArtKit::kPi * static_cast<float>(index) / static_cast<float>(count) : 0;
    switch (look.plan) {
        case Plan::Slime:
            slime(canvas, look, phase);
            break;
        case Plan::Beetle:
            beetle(canvas, look, phase);
            break;
        case Plan::Imp:
            imp(canvas, look, phase);
            break;
        case Plan::Bat:
            bat(canvas, look, phase);
            break;
        case Plan::Ogre:
            ogre(canvas, look, phase);
            break;
        case Plan::Beast:
            beast(canvas, look, phase);
            break;
        case Plan::Ghost:
            ghost(canvas, look, phase);
            break;
        case Plan::Golem:
            golem(canvas, look, phase);
            break;
        case Plan::Dragon:
            dragon(canvas, look, phase);
            break;
    }
    return canvas.takeImage();
}

}  // namespace assetgen
