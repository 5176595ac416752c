/*
 * Draws small pictures by name from layered vector shapes. IconArt::draw looks the name up in a
 * table and calls the drawing function stored there with a canvas, a centre and a size. The
 * functions place their parts as fractions of that size around the centre, so a picture scales as
 * a whole. Later fills cover earlier ones, which makes the order of calls the layering from back
 * to front. The y axis grows downwards: negative offsets go up, and -90 degrees points up. Some
 * pictures are put together from others, drawn smaller and off centre.
 */
#include "assets/generator/IconArt.h"

#include <cmath>
#include <functional>
#include <map>

#include "assets/generator/ArtKit.h"

namespace assetgen {
namespace {

using engine::Rect;
using engine::Vec2;

const Colour kInk = ArtKit::kInk;
const Colour kWhite = ArtKit::kWhite;

using IconFunction = std::function<void(Canvas&, Vec2, float)>;

// The outline is 5% of the size but at least 1.5, which takes over below a size of 30: size 20
// would give 1, and gets 1.5. Callers that scale the result can still go thinner, as 1.5 * 0.6 =
// 0.9.
float edgeFor(float s) {
    return std::max(1.5f, s * 0.05f);
}

// The point at `radius` from c. Angle 0 is to the right, and angles grow clockwise on screen
// because y points down.
Vec2 around(Vec2 c, float radius, float degrees) {
    float a = degrees * ArtKit::kPi / 180.0f;
    return {c.x + std::cos(a) * radius, c.y + std::sin(a) * radius};
}

// The two bars mirror each other through `side`. Each is 0.18 s wide and centred 0.17 s from the
// middle, which leaves a gap of 0.16 s between them.
void pause(Canvas& canvas, Vec2 c, float s) {
    for (float side : {-1.0f, 1.0f}) {
        canvas.fillOutlined(
            Shape::rect({c.x + side * s * 0.17f - s * 0.09f, c.y - s * 0.27f, s * 0.18f, s * 0.54f},
                        s * 0.05f),
            kWhite, kInk, edgeFor(s));
    }
}

// One, two or three arrow heads in a row, as on a player's fast-forward button: the more heads,
// the faster the battle runs.
void speedHeads(Canvas& canvas, Vec2 c, float s, int heads) {
    const float height = s * 0.5f;
    // Two or three heads share a row of 0.62 s, so for s = 100 they are 31 or about 20.7 wide. A
    // single head gets 0.4 s instead, as the whole row would stretch it.
    const float width = heads == 1 ? s * 0.4f : s * 0.62f / static_cast<float>(heads);
    float left = c.x - width * static_cast<float>(heads) * 0.5f;
    Shape row = Shape::polygon(
        {{left, c.y - height * 0.5f}, {left + width, c.y}, {left, c.y + height * 0.5f}});
    // Each new head starts at the x where the last one's tip ends. They are joined into one shape
    // first, so that a single call outlines the row.
    for (int head = 1; head < heads; ++head) {
        left += width;
        row = row.unitedWith(Shape::polygon(
            {{left, c.y - height * 0.5f}, {left + width, c.y}, {left, c.y + height * 0.5f}}));
    }
    canvas.fillOutlined(row, kWhite, kInk, edgeFor(s));
}

// Eight capsules run from the centre out to 0.36 s, 45 degrees apart. Inside the disc of 0.27 s
// they disappear; what sticks out beyond it becomes the teeth.
void gear(Canvas& canvas, Vec2 c, float s) {
    Shape body = Shape::circle(c, s * 0.27f);
    for (int i = 0; i < 8; ++i) {
        Vec2 tip = around(c, s * 0.36f, 45.0f * static_cast<float>(i));
        body = body.unitedWith(Shape::capsule(c, tip, s * 0.14f));
    }
    // The hole must be cut after the union, because the capsules pass through the centre and would
    // fill it again.
    Shape wheel = body.without(Shape::circle(c, s * 0.11f));
    canvas.fillOutlined(wheel, Paint::radial(c, s * 0.4f, kWhite, Colour::rgb(214, 220, 230)), kInk,
                        edgeFor(s));
}

// Six arms stand 60 degrees apart, the first pointing straight up. Each carries two twigs that
// leave it at 0.24 s, 45 degrees to either side: the arm at -90 gets twigs at -135 and -45.
// Everything is united before filling, so the outline does not cross the joints.
void snowflake(Canvas& canvas, Vec2 c, float s, const Colour& colour) {
    Shape flake = Shape::circle(c, s * 0.06f);
    for (int i = 0; i < 6; ++i) {
        float angle = 60.0f * static_cast<float>(i) - 90.0f;
        Vec2 tip = around(c, s * 0.38f, angle);
        flake = flake.unitedWith(Shape::capsule(c, tip, s * 0.08f));
        Vec2 mid = around(c, s * 0.24f, angle);
        flake =
            flake.unitedWith(Shape::capsule(mid, around(mid, s * 0.11f, angle - 45), s * 0.06f));
        flake =
            flake.unitedWith(Shape::capsule(mid, around(mid, s * 0.11f, angle + 45), s * 0.06f));
    }
    canvas.fillOutlined(flake, colour, Colour::rgb(30, 80, 150), edgeFor(s) * 0.8f);
}

void bombShape(Canvas& canvas, Vec2 c, float s, bool big) {
    // The body sits a little left of and below the centre to make room for the fuse at the upper
    // right. For s = 100 the small bomb's fuse ends near (32, -34) from c, and its spark of radius
    // 14 still stays within the 50 of half the size.
    Vec2 body = c + Vec2(-s * 0.04f, s * 0.06f);
    float radius = s * (big ? 0.3f : 0.27f);
    // At 0.95 of the radius the neck starts just inside the body, which is painted over its root
    // afterwards.
    Vec2 neck = around(body, radius * 0.95f, -50);
    canvas.fillOutlined(Shape::capsule(neck, neck + Vec2(s * 0.1f, -s * 0.1f), s * 0.1f),
                        Colour::rgb(120, 120, 130), kInk, edgeFor(s) * 0.8f);
    canvas.fillOutlined(Shape::circle(body, radius),
                        Paint::radial(body - Vec2(radius * 0.4f, radius * 0.4f), radius * 1.5f,
                                      Colour::rgb(110, 110, 130), Colour::rgb(20, 20, 28)),
                        kInk, edgeFor(s));
    // The band is as wide as the body and is clipped to a circle one unit smaller, so that it
    // follows the round edge without running over to the rim.
    if (big) {
        canvas.fill(
            Shape::rect({body.x - radius, body.y - radius * 0.16f, radius * 2, radius * 0.32f})
                .within(Shape::circle(body, radius - 1)),
            Colour::rgb(220, 50, 40));
    }
    canvas.fill(
        Shape::ellipse(body - Vec2(radius * 0.38f, radius * 0.42f), radius * 0.25f, radius * 0.16f),
        Colour{1, 1, 1, 0.6f});
    // The fuse begins at 0.08 s along the neck, short of the neck's end at 0.1 s, so the two
    // overlap and leave no gap. The spark is drawn later and covers the fuse's tip.
    Vec2 fuseEnd = neck + Vec2(s * 0.2f, -s * 0.2f);
    canvas.fill(Shape::capsule(neck + Vec2(s * 0.08f, -s * 0.08f), fuseEnd, s * 0.04f),
                Colour::rgb(200, 160, 90));
    canvas.fillOutlined(Shape::star(fuseEnd, s * 0.14f, s * 0.06f, 6), ArtKit::kGold,
                        Colour::rgb(230, 90, 20), edgeFor(s) * 0.6f);
    if (big) {
        Vec2 second = fuseEnd + Vec2(-s * 0.14f, -s * 0.02f);
        canvas.fill(Shape::star(second, s * 0.08f, s * 0.035f, 5), Colour::rgb(255, 240, 150));
    }
}

// Both diagonals are united before the outline is drawn; outlined one by one, the second would put
// an ink line across the first.
void cross(Canvas& canvas, Vec2 c, float s, const Colour& colour) {
    float r = s * 0.24f;
    Shape x = Shape::capsule(c + Vec2(-r, -r), c + Vec2(r, r), s * 0.14f)
                  .unitedWith(Shape::capsule(c + Vec2(-r, r), c + Vec2(r, -r), s * 0.14f));
    canvas.fillOutlined(x, colour, kInk, edgeFor(s));
}

void arrow(Canvas& canvas, Vec2 c, float s, float degrees, const Colour& colour) {
    // An arrow pointing along `degrees` (0 = right, 90 = down).
    auto turn = [&](Vec2 p) {
        float a = degrees * ArtKit::kPi / 180.0f;
        // Turns an offset from the origin and moves it to c. With s = 100 and 90 degrees, the tip
        // at (34, 0) lands at c + (0, 34), straight below.
        return Vec2(c.x + p.x * std::cos(a) - p.y * std::sin(a),
                    c.y + p.x * std::sin(a) + p.y * std::cos(a));
    };
    // The outline of an arrow pointing right: tip, upper barb, round the shaft, lower barb. The
    // points must stay in this order around the edge, or the polygon would cross itself.
    std::vector<Vec2> points{{s * 0.34f, 0},           {-s * 0.02f, -s * 0.3f},
                             {-s * 0.02f, -s * 0.12f}, {-s * 0.32f, -s * 0.12f},
                             {-s * 0.32f, s * 0.12f},  {-s * 0.02f, s * 0.12f},
                             {-s * 0.02f, s * 0.3f}};
    for (Vec2& point : points) {
        point = turn(point);
    }
    canvas.fillOutlined(Shape::polygon(points), colour, kInk, edgeFor(s));
}

void back(Canvas& canvas, Vec2 c, float s) {
    // Clipping keeps the right side of the ring, a hook open to the left. Its upper end runs into
    // the arrow head, whose middle is 0.16 s above c, as is the ring's top: 0.04 - 0.2 = -0.16.
    Shape hook = Shape::ring(c + Vec2(s * 0.06f, s * 0.04f), s * 0.2f, s * 0.12f)
                     .within(Shape::rect({c.x - s * 0.02f, c.y - s * 0.4f, s * 0.5f, s * 0.8f}));
    Shape head = Shape::polygon({{c.x - s * 0.36f, c.y - s * 0.16f},
                                 {c.x + s * 0.04f, c.y - s * 0.4f},
                                 {c.x + s * 0.04f, c.y + s * 0.08f}});
    // Carries the hook's lower end on to the left. Its middle lies at 0.18 + 0.06 = 0.24 s below
    // c, level with the bottom of the ring at 0.04 + 0.2.
    Shape tail = Shape::rect({c.x - s * 0.06f, c.y + s * 0.18f, s * 0.14f, s * 0.12f});
    canvas.fillOutlined(hook.unitedWith(head).unitedWith(tail), kWhite, kInk, edgeFor(s));
}

void heart(Canvas& canvas, Vec2 c, float s) {
    float r = s * 0.2f;
    // Two overlapping circles form the lobes and a triangle the point. The triangle's upper
    // corners lie about 0.96 r from the circles' centres, just inside them, so no corner shows in
    // the outline. Moving a lobe means checking this again.
    Shape shape = Shape::circle(c + Vec2(-r * 0.85f, -r * 0.45f), r)
                      .unitedWith(Shape::circle(c + Vec2(r * 0.85f, -r * 0.45f), r))
                      .unitedWith(Shape::polygon({{c.x - r * 1.78f, c.y - r * 0.2f},
                                                  {c.x + r * 1.78f, c.y - r * 0.2f},
                                                  {c.x, c.y + r * 1.9f}}));
    canvas.fillOutlined(shape,
                        Paint::radial(c - Vec2(r, r), s * 0.6f, Colour::rgb(255, 120, 120),
                                      Colour::rgb(200, 20, 40)),
                        kInk, edgeFor(s));
    canvas.fill(Shape::ellipse(c + Vec2(-r * 0.95f, -r * 0.75f), r * 0.35f, r * 0.22f),
                Colour{1, 1, 1, 0.7f});
}

void coin(Canvas& canvas, Vec2 c, float s) {
    float r = s * 0.34f;
    // The gradient's centre is shifted to the upper left, so the coin seems lit from there, as the
    // bomb and the heart are.
    canvas.fillOutlined(Shape::circle(c, r),
                        Paint::radial(c - Vec2(r * 0.4f, r * 0.4f), r * 1.6f,
                                      Colour::rgb(255, 240, 140), Colour::rgb(220, 140, 20)),
                        kInk, edgeFor(s));
    canvas.stroke(Shape::circle(c, r * 0.72f), Colour::rgb(190, 110, 10, 200), s * 0.04f);
    canvas.fill(Shape::star(c, r * 0.45f, r * 0.2f, 5), Colour::rgb(250, 200, 60));
    // Repeats the geometry of the star filled above; the two must change together or the line
    // leaves its fill.
    canvas.stroke(Shape::star(c, r * 0.45f, r * 0.2f, 5), Colour::rgb(190, 110, 10, 200),
                  s * 0.02f);
}

void flag(Canvas& canvas, Vec2 c, float s) {
    // The pole goes first. The cloth's straight edge, at -0.19 s, is close enough to the pole's
    // middle at -0.22 s to lie over it.
    canvas.fillOutlined(Shape::capsule(c + Vec2(-s * 0.22f, -s * 0.36f),
                                       c + Vec2(-s * 0.22f, s * 0.38f), s * 0.07f),
                        Colour::rgb(160, 110, 60), kInk, edgeFor(s) * 0.8f);
    // The third point is drawn in to 0.16 s between corners at 0.32 s and 0.34 s, which cuts the
    // notch in the flag's free end.
    Shape cloth = Shape::polygon({{c.x - s * 0.19f, c.y - s * 0.34f},
                                  {c.x + s * 0.32f, c.y - s * 0.24f},
                                  {c.x + s * 0.16f, c.y - s * 0.1f},
                                  {c.x + s * 0.34f, c.y + s * 0.04f},
                                  {c.x - s * 0.19f, c.y + s * 0.04f}});
    canvas.fillOutlined(cloth,
                        Paint::vertical(c.y - s * 0.34f, Colour::rgb(255, 100, 80), c.y + s * 0.04f,
                                        Colour::rgb(190, 30, 30)),
                        kInk, edgeFor(s));
    canvas.fill(Shape::star(c + Vec2(s * 0.02f, -s * 0.15f), s * 0.08f, s * 0.035f, 5),
                ArtKit::kGold);
}

void gem(Canvas& canvas, Vec2 c, float s) {
    // The outline and the facets are built from these same four measures, so a change here keeps
    // their edges together. For s = 100 the stone is 72 wide at the girdle, 6 above c, and comes
    // to a point 32 below it.
    float w = s * 0.36f;
    float top = c.y - s * 0.22f;
    float girdle = c.y - s * 0.06f;
    float bottom = c.y + s * 0.32f;
    Shape stone = Shape::polygon({{c.x - w * 0.55f, top},
                                  {c.x + w * 0.55f, top},
                                  {c.x + w, girdle},
                                  {c.x, bottom},
                                  {c.x - w, girdle}});
    canvas.fillOutlined(stone,
                        Paint::linear({c.x - w, top}, Colour::rgb(150, 240, 255), {c.x + w, bottom},
                                      Colour::rgb(30, 110, 220)),
                        kInk, edgeFor(s));
    // The facets are translucent white, so the stone's gradient shows through and no second set of
    // blues is needed.
    Colour facet{1, 1, 1, 0.35f};
    canvas.fill(
        Shape::polygon(
            {{c.x - w * 0.55f, top}, {c.x, top}, {c.x - w * 0.3f, girdle}, {c.x - w, girdle}}),
        facet);
    canvas.fill(Shape::polygon({{c.x - w * 0.3f, girdle}, {c.x + w * 0.3f, girdle}, {c.x, bottom}}),
                Colour{1, 1, 1, 0.18f});
    canvas.fill(Shape::star(c + Vec2(w * 0.45f, -s * 0.16f), s * 0.08f, s * 0.02f, 4), kWhite);
}

void video(Canvas& canvas, Vec2 c, float s) {
    Rect screen{c.x - s * 0.36f, c.y - s * 0.26f, s * 0.72f, s * 0.5f};
    canvas.fillOutlined(Shape::rect(screen, s * 0.08f),
                        Paint::vertical(screen.getMinY(), Colour::rgb(255, 120, 100),
                                        screen.getMaxY(), Colour::rgb(200, 40, 50)),
                        kInk, edgeFor(s));
    // The triangle is centred 0.01 s above c because the screen is: it runs from -0.26 s to 0.24
    // s.
    canvas.fillOutlined(Shape::polygon({{c.x - s * 0.09f, c.y - s * 0.14f},
                                        {c.x + s * 0.15f, c.y - s * 0.01f},
                                        {c.x - s * 0.09f, c.y + s * 0.12f}}),
                        kWhite, kInk, edgeFor(s) * 0.6f);
    canvas.fillOutlined(Shape::rect({c.x - s * 0.16f, c.y + s * 0.26f, s * 0.32f, s * 0.08f}, 2),
                        Colour::rgb(120, 120, 130), kInk, edgeFor(s) * 0.6f);
}

void shareDots(Canvas& canvas, Vec2 c, float s) {
    Vec2 a = c + Vec2(-s * 0.22f, 0);
    Vec2 b = c + Vec2(s * 0.2f, -s * 0.22f);
    Vec2 d = c + Vec2(s * 0.2f, s * 0.22f);
    // The two lines are filled before the dots, which then cover the line ends and the joint at a.
    Shape lines = Shape::capsule(a, b, s * 0.08f).unitedWith(Shape::capsule(a, d, s * 0.08f));
    canvas.fillOutlined(lines, kWhite, kInk, edgeFor(s) * 0.7f);
    for (Vec2 p : {a, b, d}) {
        canvas.fillOutlined(Shape::circle(p, s * 0.12f), kWhite, kInk, edgeFor(s));
    }
}

void chat(Canvas& canvas, Vec2 c, float s) {
    // Two corners of the tail, at (-0.2, 0.12) s and (0, 0.18) s, lie inside the ellipse, so after
    // the union just the third one sticks out, to the lower left.
    Shape bubble = Shape::ellipse(c + Vec2(0, -s * 0.04f), s * 0.38f, s * 0.28f)
                       .unitedWith(Shape::polygon({{c.x - s * 0.2f, c.y + s * 0.12f},
                                                   {c.x - s * 0.28f, c.y + s * 0.36f},
                                                   {c.x, c.y + s * 0.18f}}));
    canvas.fillOutlined(bubble,
                        Paint::vertical(c.y - s * 0.3f, Colour::rgb(150, 240, 110), c.y + s * 0.3f,
                                        Colour::rgb(60, 170, 40)),
                        kInk, edgeFor(s));
    // The dots share the ellipse's middle, 0.04 s above c, and not c itself, which the tail pulls
    // down.
    for (int i = -1; i <= 1; ++i) {
        canvas.fill(
            Shape::circle(c + Vec2(static_cast<float>(i) * s * 0.16f, -s * 0.04f), s * 0.05f),
            kWhite);
    }
}

void moments(Canvas& canvas, Vec2 c, float s) {
    const Colour petals[] = {Colour::rgb(255, 90, 80),   Colour::rgb(255, 190, 60),
                             Colour::rgb(120, 210, 80),  Colour::rgb(60, 170, 255),
                             Colour::rgb(150, 100, 240), Colour::rgb(250, 110, 190)};
    // The dark disc stands in for an outline. The petals reach 0.2 + 0.15 = 0.35 s, which leaves a
    // rim of 0.05 s showing, the same as edgeFor gives from size 30 up.
    canvas.fill(Shape::circle(c, s * 0.4f), kInk);
    // The count must match the number of petal colours. Neighbouring petals are 0.2 s apart but
    // 0.3 s across, so each covers part of the one before, and the white disc hides where they
    // meet.
    for (int i = 0; i < 6; ++i) {
        Vec2 at = around(c, s * 0.2f, 60.0f * static_cast<float>(i) - 90.0f);
        canvas.fill(Shape::circle(at, s * 0.15f), petals[i]);
    }
    canvas.fillOutlined(Shape::circle(c, s * 0.1f), kWhite, kInk, edgeFor(s) * 0.6f);
}

void bow(Canvas& canvas, Vec2 c, float s) {
    // The ring's centre lies to the right, and clipping keeps its left arc up to -0.1 s. The
    // string is drawn on that same line, so moving one means moving the other.
    Shape limb = Shape::ring(c + Vec2(s * 0.18f, 0), s * 0.36f, s * 0.08f)
                     .within(Shape::rect({c.x - s * 0.4f, c.y - s * 0.4f, s * 0.3f, s * 0.8f}));
    canvas.fillOutlined(limb, Colour::rgb(176, 110, 50), kInk, edgeFor(s));
    canvas.fill(
        Shape::capsule(c + Vec2(-s * 0.1f, -s * 0.33f), c + Vec2(-s * 0.1f, s * 0.33f), s * 0.025f),
        Colour::rgb(240, 240, 230));
    canvas.fillOutlined(Shape::capsule(c + Vec2(-s * 0.14f, 0), c + Vec2(s * 0.3f, 0), s * 0.05f),
                        Colour::rgb(210, 170, 110), kInk, edgeFor(s) * 0.6f);
    canvas.fillOutlined(Shape::polygon({{c.x + s * 0.4f, c.y},
                                        {c.x + s * 0.27f, c.y - s * 0.08f},
                                        {c.x + s * 0.27f, c.y + s * 0.08f}}),
                        Colour::rgb(200, 200, 210), kInk, edgeFor(s) * 0.6f);
}

void cannon(Canvas& canvas, Vec2 c, float s) {
    // Used twice: as the barrel's upper end and as the centre of the dark bore, which keeps the
    // opening on the end of the barrel.
    Vec2 muzzle = c + Vec2(s * 0.32f, -s * 0.16f);
    canvas.fillOutlined(Shape::capsule(c + Vec2(-s * 0.16f, s * 0.06f), muzzle, s * 0.22f),
                        Paint::vertical(c.y - s * 0.3f, Colour::rgb(120, 120, 140), c.y + s * 0.2f,
                                        Colour::rgb(40, 40, 56)),
                        kInk, edgeFor(s));
    canvas.fillOutlined(Shape::circle(muzzle, s * 0.09f), Colour::rgb(20, 20, 24), kInk,
                        edgeFor(s) * 0.6f);
    // The wheel is filled after the barrel so that it stands in front, and the hub repeats its
    // centre.
    canvas.fillOutlined(Shape::circle(c + Vec2(-s * 0.12f, s * 0.2f), s * 0.14f),
                        Colour::rgb(170, 110, 50), kInk, edgeFor(s));
    canvas.fill(Shape::circle(c + Vec2(-s * 0.12f, s * 0.2f), s * 0.04f), kInk);
}

void bolt(Canvas& canvas, Vec2 c, float s) {
    // The points run down the left side and back up the right. The left step is at 0.04 s and the
    // right one at -0.08 s; this overlap keeps the middle of the bolt from pinching to nothing.
    Shape zigzag = Shape::polygon({{c.x + s * 0.08f, c.y - s * 0.42f},
                                   {c.x - s * 0.22f, c.y + s * 0.04f},
                                   {c.x - s * 0.02f, c.y + s * 0.04f},
                                   {c.x - s * 0.1f, c.y + s * 0.42f},
                                   {c.x + s * 0.24f, c.y - s * 0.08f},
                                   {c.x + s * 0.04f, c.y - s * 0.08f}});
    canvas.fillOutlined(zigzag,
                        Paint::vertical(c.y - s * 0.4f, Colour::rgb(255, 250, 170), c.y + s * 0.4f,
                                        Colour::rgb(255, 190, 20)),
                        kInk, edgeFor(s));
}

void flask(Canvas& canvas, Vec2 c, float s) {
    Shape bottle =
        Shape::circle(c + Vec2(0, s * 0.1f), s * 0.26f)
            .unitedWith(Shape::rect({c.x - s * 0.09f, c.y - s * 0.36f, s * 0.18f, s * 0.3f}));
    canvas.fillOutlined(bottle, Colour::rgb(230, 245, 240), kInk, edgeFor(s));
    // The liquid is a circle 0.04 s smaller than the bottle's, which leaves a rim of glass.
    // Clipping it at 0.02 s below c gives it a flat surface.
    canvas.fill(
        Shape::circle(c + Vec2(0, s * 0.1f), s * 0.22f)
            .within(Shape::rect({c.x - s * 0.3f, c.y + s * 0.02f, s * 0.6f, s * 0.4f})),
        Paint::vertical(c.y, Colour::rgb(170, 255, 90), c.y + s * 0.34f, Colour::rgb(60, 170, 30)));
    canvas.fill(Shape::circle(c + Vec2(-s * 0.06f, s * 0.14f), s * 0.04f), Colour{1, 1, 1, 0.7f});
    canvas.fill(Shape::circle(c + Vec2(s * 0.08f, s * 0.2f), s * 0.03f), Colour{1, 1, 1, 0.6f});
    // The stopper is last because it has to cover the top of the neck: it spans -0.42 s to -0.33
    // s, and the neck begins at -0.36 s.
    canvas.fillOutlined(Shape::rect({c.x - s * 0.12f, c.y - s * 0.42f, s * 0.24f, s * 0.09f}, 2),
                        Colour::rgb(160, 100, 50), kInk, edgeFor(s) * 0.7f);
}

void upArrow(Canvas& canvas, Vec2 c, float s) {
    arrow(canvas, c, s, -90, Colour::rgb(120, 230, 70));
}

void sell(Canvas& canvas, Vec2 c, float s) {
    // The coin is drawn first so that the small down arrow lies over its lower right part. The
    // arrow's outline follows its own size, half of s.
    coin(canvas, c + Vec2(-s * 0.06f, -s * 0.04f), s * 0.9f);
    arrow(canvas, c + Vec2(s * 0.2f, s * 0.18f), s * 0.5f, 90, Colour::rgb(255, 230, 120));
}

void padlock(Canvas& canvas, Vec2 c, float s) {
    // The upper half of a ring with two straight legs. The legs span 0.13 s to 0.21 s, which is
    // the ring's 0.17 s give or take half its width of 0.08 s, so they carry on its band. They end
    // at -0.01 s, below the body's top edge at -0.04 s, and the body painted next hides their
    // ends.
    Shape shackle =
        Shape::ring(c + Vec2(0, -s * 0.1f), s * 0.17f, s * 0.08f)
            .within(Shape::rect({c.x - s * 0.3f, c.y - s * 0.4f, s * 0.6f, s * 0.3f}))
            .unitedWith(Shape::rect({c.x - s * 0.21f, c.y - s * 0.11f, s * 0.08f, s * 0.1f}))
            .unitedWith(Shape::rect({c.x + s * 0.13f, c.y - s * 0.11f, s * 0.08f, s * 0.1f}));
    canvas.fillOutlined(shackle, Colour::rgb(200, 200, 210), kInk, edgeFor(s));
    Rect body{c.x - s * 0.28f, c.y - s * 0.04f, s * 0.56f, s * 0.42f};
    canvas.fillOutlined(Shape::rect(body, s * 0.07f),
                        Paint::vertical(body.getMinY(), Colour::rgb(255, 220, 90), body.getMaxY(),
                                        Colour::rgb(210, 140, 30)),
                        kInk, edgeFor(s));
    canvas.fill(Shape::circle(c + Vec2(0, s * 0.12f), s * 0.06f), kInk);
    canvas.fill(Shape::rect({c.x - s * 0.025f, c.y + s * 0.12f, s * 0.05f, s * 0.14f}), kInk);
}

void crown(Canvas& canvas, Vec2 c, float s) {
    Shape shape = Shape::polygon({{c.x - s * 0.36f, c.y + s * 0.24f},
                                  {c.x - s * 0.4f, c.y - s * 0.2f},
                                  {c.x - s * 0.18f, c.y},
                                  {c.x, c.y - s * 0.3f},
                                  {c.x + s * 0.18f, c.y},
                                  {c.x + s * 0.4f, c.y - s * 0.2f},
                                  {c.x + s * 0.36f, c.y + s * 0.24f}});
    canvas.fillOutlined(shape,
                        Paint::vertical(c.y - s * 0.3f, Colour::rgb(255, 240, 130), c.y + s * 0.24f,
                                        Colour::rgb(230, 150, 20)),
                        kInk, edgeFor(s));
    for (float x : {-0.4f, 0.0f, 0.4f}) {
        // The bead heights repeat the crown's three points, -0.3 s in the middle and -0.2 s at the
        // sides. The exact comparison works because x comes straight from the literals above.
        float y = x == 0.0f ? -0.3f : -0.2f;
        canvas.fillOutlined(Shape::circle(c + Vec2(s * x, s * y), s * 0.05f),
                            Colour::rgb(255, 90, 90), kInk, edgeFor(s) * 0.5f);
    }
}

void forkedPaths(Canvas& canvas, Vec2 c, float s) {
    Colour sand = Colour::rgb(236, 204, 140);
    Vec2 base = c + Vec2(0, s * 0.4f);
    // The stem and both branches have this point as an end, so the united road has no gap at the
    // fork.
    Vec2 join = c + Vec2(0, s * 0.05f);
    Shape road = Shape::capsule(base, join, s * 0.16f)
                     .unitedWith(Shape::capsule(join, c + Vec2(-s * 0.32f, -s * 0.36f), s * 0.16f))
                     .unitedWith(Shape::capsule(join, c + Vec2(s * 0.32f, -s * 0.36f), s * 0.16f));
    canvas.fillOutlined(road, sand, kInk, edgeFor(s));
    // The arrows sit a little inside the branch ends, and their tips reach beyond them. They are
    // drawn at about a third of s, with angles that mirror each other about straight up.
    arrow(canvas, c + Vec2(-s * 0.28f, -s * 0.34f), s * 0.34f, -135, Colour::rgb(255, 110, 90));
    arrow(canvas, c + Vec2(s * 0.28f, -s * 0.34f), s * 0.34f, -45, Colour::rgb(255, 110, 90));
}

void shield(Canvas& canvas, Vec2 c, float s) {
    Shape shape = Shape::polygon({{c.x - s * 0.32f, c.y - s * 0.34f},
                                  {c.x + s * 0.32f, c.y - s * 0.34f},
                                  {c.x + s * 0.3f, c.y + s * 0.02f},
                                  {c.x, c.y + s * 0.4f},
                                  {c.x - s * 0.3f, c.y + s * 0.02f}});
    canvas.fillOutlined(shape,
                        Paint::vertical(c.y - s * 0.34f, Colour::rgb(180, 200, 230), c.y + s * 0.4f,
                                        Colour::rgb(80, 100, 150)),
                        kInk, edgeFor(s));
    // The two bars have one flat colour and no outline, so their crossing shows no seam. The
    // upright ends at 0.32 s, where the shield is still about 0.06 s wide to each side, enough for
    // the bar's 0.04 s.
    canvas.fill(Shape::rect({c.x - s * 0.04f, c.y - s * 0.3f, s * 0.08f, s * 0.62f}),
                Colour::rgb(230, 60, 50));
    canvas.fill(Shape::rect({c.x - s * 0.26f, c.y - s * 0.12f, s * 0.52f, s * 0.08f}),
                Colour::rgb(230, 60, 50));
}

void skull(Canvas& canvas, Vec2 c, float s) {
    // The horns come before the head, which covers their inner corners: those are about 0.24 s
    // from the middle of a disc of 0.27 s.
    for (float side : {-1.0f, 1.0f}) {
        canvas.fillOutlined(Shape::polygon({{c.x + side * s * 0.18f, c.y - s * 0.2f},
                                            {c.x + side * s * 0.42f, c.y - s * 0.42f},
                                            {c.x + side * s * 0.3f, c.y - s * 0.1f}}),
                            Colour::rgb(240, 230, 200), kInk, edgeFor(s));
    }
    // The jaw is united with the round head so that one outline runs around both.
    Shape head = Shape::circle(c + Vec2(0, -s * 0.04f), s * 0.27f)
                     .unitedWith(Shape::rect({c.x - s * 0.15f, c.y + s * 0.1f, s * 0.3f, s * 0.2f},
                                             s * 0.05f));
    canvas.fillOutlined(head, Colour::rgb(245, 240, 225), kInk, edgeFor(s));
    for (float side : {-1.0f, 1.0f}) {
        canvas.fill(Shape::circle(c + Vec2(side * s * 0.1f, -s * 0.04f), s * 0.07f),
                    Colour::rgb(200, 30, 30));
    }
    canvas.fill(Shape::polygon({{c.x, c.y + s * 0.05f},
                                {c.x - s * 0.04f, c.y + s * 0.12f},
                                {c.x + s * 0.04f, c.y + s * 0.12f}}),
                kInk);
    // Three dark slits mark the teeth. Subtracting half their width, 0.015 s, centres them on
    // -0.08 s, 0 and 0.08 s, and they stop at 0.29 s, just above the jaw's edge at 0.3 s.
    for (int i = -1; i <= 1; ++i) {
        canvas.fill(Shape::rect({c.x + static_cast<float>(i) * s * 0.08f - s * 0.015f,
                                 c.y + s * 0.19f, s * 0.03f, s * 0.1f}),
                    kInk);
    }
}

void check(Canvas& canvas, Vec2 c, float s) {
    canvas.fillOutlined(Shape::circle(c, s * 0.4f),
                        Paint::radial(c - Vec2(s * 0.1f, s * 0.15f), s * 0.5f,
                                      Colour::rgb(170, 240, 100), Colour::rgb(50, 150, 30)),
                        kInk, edgeFor(s));
    // Both strokes share the point (-0.04, 0.15) s, which makes the corner of the tick; move it in
    // both places.
    Shape tick = Shape::capsule(c + Vec2(-s * 0.18f, 0), c + Vec2(-s * 0.04f, s * 0.15f), s * 0.1f)
                     .unitedWith(Shape::capsule(c + Vec2(-s * 0.04f, s * 0.15f),
                                                c + Vec2(s * 0.2f, -s * 0.16f), s * 0.1f));
    canvas.fill(tick, kWhite);
}

void emptyRadio(Canvas& canvas, Vec2 c, float s) {
    // The same radius as the disc in check, so switching between "on" and "off" does not change
    // the size of the mark.
    canvas.fillOutlined(
        Shape::circle(c, s * 0.4f),
        Paint::radial(c, s * 0.45f, Colour::rgb(240, 236, 226), Colour::rgb(180, 170, 150)), kInk,
        edgeFor(s));
    canvas.stroke(Shape::circle(c, s * 0.26f), Colour::rgb(150, 140, 120), s * 0.04f);
}

void plus(Canvas& canvas, Vec2 c, float s) {
    // The two bars are the same rectangle turned by 90 degrees, united so that no ink line crosses
    // the middle.
    Shape shape = Shape::rect({c.x - s * 0.3f, c.y - s * 0.1f, s * 0.6f, s * 0.2f}, s * 0.05f)
                      .unitedWith(Shape::rect({c.x - s * 0.1f, c.y - s * 0.3f, s * 0.2f, s * 0.6f},
                                              s * 0.05f));
    canvas.fillOutlined(shape, kWhite, kInk, edgeFor(s));
}

void skills(Canvas& canvas, Vec2 c, float s) {
    // Drawn from left to right, so where neighbours overlap the right one lies on top. Each
    // picture gets a size of 0.4 s or a little more and takes its outline width from that.
    snowflake(canvas, c + Vec2(-s * 0.3f, 0), s * 0.4f, Colour::rgb(210, 240, 255));
    bombShape(canvas, c, s * 0.4f, false);
    bombShape(canvas, c + Vec2(s * 0.32f, 0), s * 0.44f, true);
}

// Maps icon names to their drawing functions. The table is built on the first call and shared from
// then on. Functions that need more than canvas, centre and size are wrapped in lambdas that fix
// the extra argument. If a name is entered twice, the map keeps the first entry.
const std::map<std::string, IconFunction>& icons() {
    static const std::map<std::string, IconFunction> table{
        {"pause", pause},
        {"gear", gear},
        {"speed1", [](Canvas& k, Vec2 c, float s) { speedHeads(k, c, s, 1); }},
        {"speed2", [](Canvas& k, Vec2 c, float s) { speedHeads(k, c, s, 2); }},
        {"speed3", [](Canvas& k, Vec2 c, float s) { speedHeads(k, c, s, 3); }},
        {"ice", [](Canvas& k, Vec2 c, float s) { snowflake(k, c, s, Colour::rgb(230, 248, 255)); }},
        {"bomb", [](Canvas& k, Vec2 c, float s) { bombShape(k, c, s, false); }},
        {"bigBomb", [](Canvas& k, Vec2 c, float s) { bombShape(k, c, s, true); }},
        {"bombCancel",
         [](Canvas& k, Vec2 c, float s) {
             // The bomb is shrunk to 0.9 s and drawn first, so the red cross lies over it.
             bombShape(k, c, s * 0.9f, false);
             cross(k, c, s * 0.8f, Colour::rgb(255, 80, 70));
         }},
        {"back", back},
        {"left", [](Canvas& k, Vec2 c, float s) { arrow(k, c, s, 180, kWhite); }},
        {"right", [](Canvas& k, Vec2 c, float s) { arrow(k, c, s, 0, kWhite); }},
        {"up", [](Canvas& k, Vec2 c, float s) { arrow(k, c, s, -90, kWhite); }},
        {"down", [](Canvas& k, Vec2 c, float s) { arrow(k, c, s, 90, kWhite); }},
        {"heart", heart},
        {"coin", coin},
        {"wave", flag},
        {"gem", gem},
        {"video", video},
        {"close", [](Canvas& k, Vec2 c, float s) { cross(k, c, s, kWhite); }},
        {"share", shareDots},
        {"chat", chat},
        {"moments", moments},
        {"archer", bow},
        {"turret", cannon},
        {"thunder", bolt},
        {"venom", flask},
        {"upgrade", upArrow},
        {"sell", sell},
        {"lock", padlock},
        {"max", crown},
        {"skills", skills},
        {"paths", forkedPaths},
        {"shield", shield},
        {"boss", skull},
        {"on", check},
        {"off", emptyRadio},
        {"plus", plus},
    };
    return table;
}

}  // namespace

// A name that is not in the table returns false before anything is drawn, so the caller can still
// use the canvas for something else. The size is passed on as it is.
bool IconArt::draw(Canvas& canvas, const std::string& icon, Vec2 centre, float size) {
    auto found = icons().find(icon);
    if (found == icons().end()) {
        return false;
    }
    found->second(canvas, centre, size);
    return true;
}

}  // namespace assetgen
