/*
 * Paints one animation frame of a tower. The grade picks the colours and the height of the canvas,
 * the type picks one of four painters, and the frame's place in the animation becomes a pulse
 * between 0 and 1 that drives the moving parts. Painters place most things as fractions of the
 * canvas size, with y growing downwards, and paint from back to front, so the order of calls
 * decides what covers what. No state is kept between frames.
 */
#include "assets/generator/TowerArt.h"

#include <algorithm>
#include <cmath>

#include "assets/generator/ArtKit.h"
#include "assets/generator/Canvas.h"

namespace assetgen {
namespace {

using engine::Rect;
using engine::Vec2;

const Colour kInk = ArtKit::kInk;

// The colours that change with the grade; fixed parts such as the gun barrel and the cauldron
// bring their own.
struct Material {
    Colour wallTop;
    Colour wallBottom;
    Colour trim;
    Colour banner;
};

Material materialOf(int grade) {
    // Grades outside 1 to 5 take the nearest end, so 0 looks like 1, and the default case stands
    // for grade 5.
    switch (std::clamp(grade, 1, 5)) {
        case 1:
            return {Colour::rgb(196, 134, 70), Colour::rgb(120, 72, 32), Colour::rgb(90, 54, 24),
                    Colour::rgb(200, 60, 50)};
        case 2:
            return {Colour::rgb(190, 186, 176), Colour::rgb(116, 112, 104), Colour::rgb(90, 86, 80),
                    Colour::rgb(200, 60, 50)};
        case 3:
            return {Colour::rgb(200, 198, 190), Colour::rgb(120, 118, 112),
                    Colour::rgb(60, 90, 170), Colour::rgb(60, 110, 220)};
        case 4:
            return {Colour::rgb(226, 218, 196), Colour::rgb(150, 138, 114),
                    Colour::rgb(222, 170, 40), Colour::rgb(150, 60, 200)};
        default:
            return {Colour::rgb(250, 248, 242), Colour::rgb(180, 176, 170),
                    Colour::rgb(240, 190, 40), Colour::rgb(230, 40, 60)};
    }
}

// From 0 at rest to 1 at the height of the shot and back; the first and last frames rest.
float pulseOf(int index, int count) {
    // Handles short animations apart, as a single frame would divide by zero below. Two frames are
    // one at rest and one at full pulse.
    if (count < 3) {
        return count == 2 && index == 1 ? 1.0f : 0.0f;
    }
    // Half a sine wave: five frames give 0, 0.71, 1, 0.71, 0. An even count has no middle frame
    // and stays below 1; four frames peak at 0.87.
    return std::sin(ArtKit::kPi * static_cast<float>(index) / static_cast<float>(count - 1));
}

void groundShadow(Canvas& canvas) {
    float w = canvas.width();
    float h = canvas.height();
    // Centred 8 above the lower edge with a half-height of 8, so it just touches that edge. The
    // bodies end at 12 above it and so stand within the shadow.
    canvas.fill(Shape::ellipse({w * 0.5f, h - 8}, w * 0.46f, 8), Colour{0, 0, 0, 0.3f});
}

void wall(Canvas& canvas, const Rect& box, const Material& material, float radius = 3) {
    // The gradient runs from left to right, so `wallTop` colours the left side and `wallBottom`
    // the right.
    canvas.fillOutlined(Shape::rect(box, radius),
                        Paint::linear({box.getMinX(), 0}, material.wallTop, {box.getMaxX(), 0},
                                      material.wallBottom),
                        kInk, 2.2f);
    // Courses of stone or boards.
    for (float y = box.getMinY() + 10; y < box.getMaxY() - 4; y += 10) {
        // Lines come every 10 units and stop short of the last 4: a box from 50 to 90 gets them at
        // 60, 70 and 80.
        canvas.fill(Shape::capsule({box.getMinX() + 3, y}, {box.getMaxX() - 3, y}, 1.1f),
                    Colour{0, 0, 0, 0.16f});
    }
}

void battlements(Canvas& canvas, float left, float right, float top, const Material& material) {
    float width = right - left;
    int teeth = 4;
    // Four teeth and three gaps share the width in seven equal parts; a width of 70 puts teeth 10
    // wide at 0, 20, 40 and 60.
    float tooth = width / static_cast<float>(teeth * 2 - 1);
    for (int i = 0; i < teeth; ++i) {
        float x = left + static_cast<float>(i) * tooth * 2;
        canvas.fillOutlined(Shape::rect({x, top - 9, tooth, 11}, 1.5f), material.wallTop, kInk, 2);
    }
    // Painted after the teeth to hide their feet, which reach 2 below `top`.
    canvas.fillOutlined(Shape::rect({left - 4, top, width + 8, 9}, 2), material.trim, kInk, 2);
}

void gradeMarks(Canvas& canvas, int grade, Vec2 at, const Material& material) {
    for (int i = 0; i < grade; ++i) {
        // Centres the row on `at` whatever the number of stars: grade 3 gives offsets -9, 0 and 9,
        // grade 2 gives -4.5 and 4.5.
        Vec2 p = at + Vec2((static_cast<float>(i) - static_cast<float>(grade - 1) * 0.5f) * 9, 0);
        canvas.fillOutlined(Shape::star(p, 4.5f, 2, 4),
                            grade >= 4 ? ArtKit::kGold : material.trim.shade(1.6f), kInk, 0.9f);
    }
}

// `pole` is the foot of the pole, and the cloth hangs from its upper end. `wave` is an angle in
// radians; it moves the two outer corners in opposite directions by up to 2.
void banner(Canvas& canvas, Vec2 pole, float height, const Material& material, float wave) {
    canvas.fill(Shape::capsule(pole, pole - Vec2(0, height), 2.5f), kInk);
    float flutter = std::sin(wave) * 2;
    canvas.fillOutlined(
        Shape::polygon({pole - Vec2(0, height), pole + Vec2(16, -height + 4 + flutter),
                        pole + Vec2(10, -height + 8), pole + Vec2(16, -height + 13 - flutter),
                        pole - Vec2(0, height - 14)}),
        material.banner, kInk, 1.4f);
}

void arrowTower(Canvas& canvas, int grade, float pulse, const Material& material) {
    float w = canvas.width();
    float h = canvas.height();
    float top = h * 0.46f;
    Rect body{w * 0.2f, top, w * 0.6f, h - 12 - top};
    wall(canvas, body, material);
    canvas.fillOutlined(Shape::rect({w * 0.44f, top + body.size.height * 0.3f, w * 0.12f, 20}, 5),
                        Colour::rgb(40, 24, 12), kInk, 1.5f);
    gradeMarks(canvas, grade, {w * 0.5f, h - 22}, material);
    battlements(canvas, w * 0.16f, w * 0.84f, top, material);
    if (grade >= 3) {
        // The pulse times 3 takes the angle from 0 to 3 radians, so the cloth moves most at about
        // half pulse and is nearly still again at the top.
        banner(canvas, {w * 0.2f, top - 8}, 30, material, pulse * 3);
    }
    // The bow on top, drawn back at the height of the shot.
    Vec2 grip{w * 0.5f, top - 22};
    float draw = pulse * 9;
    // Keeps just the upper arc of a ring centred 26 below the grip, which gives the curve of the
    // limbs.
    Shape limbs = Shape::ring(grip + Vec2(0, 26), 34, 6)
                      .within(Shape::rect({grip.x - 40, grip.y - 14, 80, 22}));
    canvas.fillOutlined(limbs, grade >= 4 ? ArtKit::kGold : Colour::rgb(170, 104, 46), kInk, 1.8f);
    Vec2 leftTip{grip.x - 30, grip.y + 4};
    Vec2 rightTip{grip.x + 30, grip.y + 4};
    // Both halves of the string and the tail of the arrow use this point, so they move together.
    // It lies 8 below the grip at rest and 17 at full draw.
    Vec2 nock = grip + Vec2(0, 8 + draw);
    canvas.fill(
        Shape::capsule(leftTip, nock, 1.6f).unitedWith(Shape::capsule(rightTip, nock, 1.6f)),
        Colour::rgb(250, 248, 230));
    // Close to full pulse the arrow jumps 14 upwards and leaves the string. With five frames that
    // happens in the middle one, as its neighbours reach just 0.71.
    float arrowLift = pulse > 0.95f ? -14.0f : 0.0f;
    canvas.fillOutlined(
        Shape::capsule(nock + Vec2(0, arrowLift), grip + Vec2(0, -22 + arrowLift), 3),
        Colour::rgb(220, 180, 120), kInk, 1.2f);
    canvas.fillOutlined(
        Shape::polygon({grip + Vec2(0, -30 + arrowLift), grip + Vec2(-5, -20 + arrowLift),
                        grip + Vec2(5, -20 + arrowLift)}),
        Colour::rgb(210, 214, 226), kInk, 1.2f);
}

void turretTower(Canvas& canvas, int grade, float pulse, const Material& material) {
    float w = canvas.width();
    float h = canvas.height();
    float top = h * 0.52f;
    Rect drum{w * 0.1f, top, w * 0.8f, h - 12 - top};
    wall(canvas, drum, material, 14);
    gradeMarks(canvas, grade, {w * 0.5f, h - 22}, material);
    battlements(canvas, w * 0.08f, w * 0.92f, top, material);
    float recoil = pulse * 6;
    Vec2 pivot{w * 0.46f, top - 10};
    // Recoil pulls the muzzle back towards the pivot: its offset goes from (22, -30) at rest to
    // (18.4, -24) at full pulse. The bore, the gold ring and the flash hang on this point and
    // follow it.
    Vec2 muzzle = pivot + Vec2(22 - recoil * 0.6f, -30 + recoil);
    canvas.fillOutlined(
        Shape::capsule(pivot, muzzle, 20),
        Paint::linear(pivot, Colour::rgb(90, 90, 108), muzzle, Colour::rgb(40, 40, 54)), kInk, 2);
    canvas.fillOutlined(Shape::circle(muzzle, 9), Colour::rgb(24, 24, 30), kInk, 1.5f);
    if (grade >= 4) {
        canvas.stroke(Shape::circle(muzzle, 11), ArtKit::kGold, 2.5f);
    }
    // Painted after the barrel so that it covers the rear end.
    canvas.fillOutlined(Shape::circle(pivot + Vec2(-4, 6), 12), material.trim, kInk, 2);
    if (pulse > 0.5f) {
        Vec2 flash = muzzle + Vec2(9, -12);
        canvas.fill(Shape::star(flash, 16 * pulse, 7 * pulse, 7), Colour::rgb(255, 220, 90));
        canvas.fill(Shape::circle(flash, 6 * pulse), Colour::rgb(255, 255, 220));
    }
    if (grade >= 3) {
        banner(canvas, {w * 0.86f, top - 8}, 28, material, pulse * 3);
    }
}

void thunderTower(Canvas& canvas, int grade, float pulse, const Material& material) {
    float w = canvas.width();
    float h = canvas.height();
    float top = h * 0.34f;
    Shape spire = Shape::polygon(
        {{w * 0.26f, h - 12}, {w * 0.38f, top}, {w * 0.62f, top}, {w * 0.74f, h - 12}});
    canvas.fillOutlined(
        spire, Paint::linear({w * 0.26f, 0}, material.wallTop, {w * 0.74f, 0}, material.wallBottom),
        kInk, 2.2f);
    for (int i = 0; i < 3; ++i) {
        float y = top + 14 + static_cast<float>(i) * (h - 40 - top) / 3.0f;
        // Half the width of a hoop. It grows with the distance from the top, roughly as the
        // spire's sides spread, and the extra 3 on each side lets the hoop stand out.
        float half = w * (0.13f + 0.1f * (y - top) / (h - top));
        canvas.fillOutlined(Shape::rect({w * 0.5f - half - 3, y, half * 2 + 6, 7}, 3),
                            Colour::rgb(200, 120, 60), kInk, 1.4f);
    }
    gradeMarks(canvas, grade, {w * 0.5f, h - 22}, material);
    Vec2 orb{w * 0.5f, top - 16};
    canvas.fillOutlined(Shape::rect({w * 0.4f, top - 6, w * 0.2f, 10}, 3), material.trim, kInk,
                        1.6f);
    // The orb keeps about a third of its glow at rest, so it is not dark between shots.
    float glow = 0.35f + 0.65f * pulse;
    canvas.fill(Shape::circle(orb, 26), Paint::radial(orb, 26, Colour{0.6f, 0.85f, 1, 0.6f * glow},
                                                      Colour{0.5f, 0.8f, 1, 0}));
    canvas.fillOutlined(
        Shape::circle(orb, 13),
        Paint::radial(orb - Vec2(4, 4), 16, Colour::rgb(240, 250, 255), Colour::rgb(80, 150, 255)),
        kInk, 1.8f);
    if (pulse > 0.3f) {
        for (int i = 0; i < 4; ++i) {
            // Straight up is minus a quarter turn. The four bolts lie 0.7 radians apart, at -1.05,
            // -0.35, 0.35 and 1.05 from it, which makes a fan of about 120 degrees.
            float angle = -ArtKit::kPi * 0.5f + (static_cast<float>(i) - 1.5f) * 0.7f;
            // Each bolt starts just outside the orb's radius of 13 and runs out to 24 and 32. The
            // small turns of 0.2 and -0.1 radians give it its kink.
            Vec2 a = orb + Vec2(std::cos(angle), std::sin(angle)) * 14;
            Vec2 b = orb + Vec2(std::cos(angle + 0.2f), std::sin(angle + 0.2f)) * 24;
            Vec2 c = orb + Vec2(std::cos(angle - 0.1f), std::sin(angle - 0.1f)) * 32;
            canvas.fill(Shape::capsule(a, b, 2.5f).unitedWith(Shape::capsule(b, c, 2)),
                        Colour::rgb(200, 240, 255), pulse);
        }
    }
    if (grade >= 5) {
        for (float side : {-1.0f, 1.0f}) {
            canvas.fillOutlined(Shape::circle({w * 0.5f + side * w * 0.17f, top + 30}, 5),
                                Colour::rgb(120, 200, 255), kInk, 1.2f);
        }
    }
}

void venomTower(Canvas& canvas, int grade, float pulse, const Material& material) {
    float w = canvas.width();
    float h = canvas.height();
    float top = h * 0.5f;
    Rect body{w * 0.22f, top, w * 0.56f, h - 12 - top};
    wall(canvas, body, material);
    gradeMarks(canvas, grade, {w * 0.5f, h - 22}, material);
    Vec2 pot{w * 0.5f, top - 14};
    // Cuts off the top of the ellipse 6 above its centre, which leaves an open bowl.
    Shape cauldron = Shape::ellipse(pot, w * 0.34f, 20).within(Shape::rect({0, pot.y - 6, w, 40}));
    canvas.fillOutlined(
        cauldron,
        Paint::vertical(pot.y - 6, Colour::rgb(80, 80, 90), pot.y + 20, Colour::rgb(30, 30, 36)),
        kInk, 2.2f);
    float swell = pulse * 8;
    canvas.fillOutlined(
        Shape::ellipse(pot + Vec2(0, -6), w * 0.3f, 7 + swell * 0.3f),
        Paint::radial(pot, w * 0.3f, Colour::rgb(190, 255, 110), Colour::rgb(60, 170, 30)), kInk,
        1.8f);
    for (int i = 0; i < 3; ++i) {
        float x = pot.x + (static_cast<float>(i) - 1) * w * 0.14f;
        // The middle bubble rises half as far again as the outer ones, 12 against 8 at full pulse,
        // and is larger, with a radius of 6 against 4.
        float rise = swell * (1.0f + 0.5f * static_cast<float>(i % 2));
        canvas.fillOutlined(
            Shape::circle({x, pot.y - 12 - rise}, 4 + static_cast<float>(i % 2) * 2),
            Colour::rgb(160, 240, 90), Colour::rgb(40, 110, 20), 1.2f);
    }
    if (pulse > 0.6f) {
        canvas.fill(Shape::circle(pot + Vec2(0, -30 - swell), 7 * pulse),
                    Colour::rgb(170, 255, 100));
    }
    // Painted after the brew and the bubbles so that the rim lies in front of them.
    canvas.fillOutlined(Shape::rect({pot.x - w * 0.36f, pot.y - 8, w * 0.72f, 7}, 3), material.trim,
                        kInk, 1.6f);
    if (grade >= 3) {
        banner(canvas, {w * 0.24f, top}, 28, material, pulse * 3);
    }
}

}  // namespace

engine::Size TowerArt::sizeOf(const GameContent::Tower& tower) {
    // Grade 1 is 116 high and grade 5 is 132. The grade is limited as in `materialOf`, and the
    // size does not depend on the frame, so the frames of one animation line up.
    return {90, 112 + 4.0f * static_cast<float>(std::clamp(tower.grade, 1, 5))};
}

// `index` counts from 0 to `count` - 1. Types other than 1, 2 and 3 are painted as the arrow
// tower.
engine::Image TowerArt::paint(const GameContent::Tower& tower, int index, int count) {
    Canvas canvas(sizeOf(tower));
    Material material = materialOf(tower.grade);
    float pulse = pulseOf(index, count);
    // Has to come before the tower, which would otherwise be darkened by its own shadow.
    groundShadow(canvas);
    switch (tower.type) {
        case 1:
            turretTower(canvas, tower.grade, pulse, material);
            break;
        case 2:
            thunderTower(canvas, tower.grade, pulse, material);
            break;
        case 3:
            venomTower(canvas, tower.grade, pulse, material);
            break;
        default:
            arrowTower(canvas, tower.grade, pulse, material);
            break;
    }
    return canvas.takeImage();
}

}  // namespace assetgen
