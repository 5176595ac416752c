/*
 * Paints the shared pieces of the interface pictures: button bodies, a framed panel, a ribbon and
 * text. A caller picks a tone and a state, and the two body painters turn them into shaded colours
 * and a pressed shift through the same helpers. Every piece is built from back to front, shadow,
 * edge, face, then highlight, so the order of the fills is part of the picture. Text takes one
 * path: caption and inkText choose a style, and write renders and centres it. Y grows downwards,
 * and nothing is kept between calls but the fixed table of tones.
 */
#include "assets/generator/ArtKit.h"

#include <algorithm>
#include <map>

namespace assetgen {

using engine::Rect;
using engine::Vec2;

namespace {

// Pressed bodies darken and disabled ones turn grey, whatever their shape.
ArtKit::Tone bodyTone(const ArtKit::Tone& tone, ArtKit::State state) {
    // The edge colour is the same in every state. Glow comes back unchanged: buttonBody brightens
    // it itself, while roundBody draws it like Normal.
    ArtKit::Tone shaded = tone;
    if (state == ArtKit::State::Pressed) {
        shaded.top = shaded.top.shade(0.82f);
        shaded.bottom = shaded.bottom.shade(0.82f);
    } else if (state == ArtKit::State::Disabled) {
        shaded.top = shaded.top.greyed();
        shaded.bottom = shaded.bottom.greyed();
    }
    return shaded;
}

}  // namespace

ArtKit::Tone ArtKit::tone(const std::string& name) {
    static const std::map<std::string, Tone> tones{
        {"green", {Colour::rgb(140, 220, 74), Colour::rgb(56, 146, 34), kInk}},
        {"orange", {Colour::rgb(255, 196, 78), Colour::rgb(226, 114, 26), kInk}},
        {"blue", {Colour::rgb(116, 196, 255), Colour::rgb(38, 104, 206), kInk}},
        {"red", {Colour::rgb(255, 120, 96), Colour::rgb(196, 38, 36), kInk}},
        {"purple", {Colour::rgb(206, 140, 255), Colour::rgb(116, 56, 196), kInk}},
        {"grey", {Colour::rgb(200, 200, 196), Colour::rgb(118, 118, 114), kInk}},
        {"wood", {Colour::rgb(214, 150, 88), Colour::rgb(140, 84, 38), kInk}},
    };
    auto found = tones.find(name);
    // An unknown name falls back to green, so that entry must stay in the table: at() throws if it
    // is missing.
    return found != tones.end() ? found->second : tones.at("green");
}

// A known state name wins over the position, which only decides when the name is none of the four.
// "pressed" at position 2 is Pressed; an unknown word at position 2 is Disabled. Glow can be had
// by name alone.
ArtKit::State ArtKit::stateOf(const FrameRequest& request) {
    if (request.state == "pressed") {
        return State::Pressed;
    }
    if (request.state == "disabled") {
        return State::Disabled;
    }
    if (request.state == "glow") {
        return State::Glow;
    }
    if (request.state == "normal") {
        return State::Normal;
    }
    switch (request.position) {
        case 1:
            return State::Pressed;
        case 2:
            return State::Disabled;
        default:
            return State::Normal;
    }
}

// Whatever is drawn on top of a body needs this same shift to stay in place on it when pressed.
Vec2 ArtKit::pressOffset(State state) {
    return state == State::Pressed ? Vec2(0, 2) : Vec2(0, 0);
}

void ArtKit::buttonBody(Canvas& canvas, const Rect& box, const Tone& tone, State state) {
    // Corners grow with the height up to a cap: a box 50 high gets 19, one 80 high would get 30.4
    // and is held at 22.
    float radius = std::min(box.size.height * 0.38f, 22.0f);
    // The bottom margin is 5 against 2 elsewhere, which leaves room for the shadow and the press.
    // In a box 60 high the body spans 2 to 55, its shadow 6 to 59, and a pressed body 4 to 57.
    Rect body{box.origin.x + 2, box.origin.y + 2, box.size.width - 4, box.size.height - 7};
    if (state != State::Pressed) {
        canvas.fill(
            Shape::rect({body.origin.x, body.origin.y + 4, body.size.width, body.size.height},
                        radius),
            Colour{0, 0, 0, 0.35f});
    }
    body.origin += pressOffset(state);
    Tone shaded = bodyTone(tone, state);
    if (state == State::Glow) {
        shaded.top = shaded.top.shade(1.25f);
        shaded.bottom = shaded.bottom.shade(1.15f);
    }
    Shape outer = Shape::rect(body, radius);
    canvas.fill(outer, tone.edge);
    // The inset of 2.5 leaves the edge colour showing as a rim, and taking the same 2.5 off the
    // radius keeps that rim even round the corners.
    Shape inner = Shape::rect(
        {body.origin.x + 2.5f, body.origin.y + 2.5f, body.size.width - 5, body.size.height - 5},
        radius - 2.5f);
    canvas.fill(inner, Paint::vertical(body.getMinY(), shaded.top, body.getMaxY(), shaded.bottom));
    Shape shine = Shape::rect(
        {body.origin.x + 6, body.origin.y + 5, body.size.width - 12, body.size.height * 0.38f},
        radius * 0.7f);
    // The fade is measured from the top of the body, not of the shine, so the two must be changed
    // together.
    canvas.fill(shine,
                Paint::vertical(body.getMinY(), Colour{1, 1, 1, 0.45f},
                                body.getMinY() + body.size.height * 0.45f, Colour{1, 1, 1, 0.05f}));
}

void ArtKit::roundBody(Canvas& canvas, Vec2 centre, float radius, const Tone& tone, State state) {
    Tone shaded = bodyTone(tone, state);
    // The 3 points taken off make room for the shadow, which lies 3 lower: with a radius of 30 the
    // body is 27 and the shadow ends exactly 30 below the centre.
    float body = radius - 3;
    if (state != State::Pressed) {
        canvas.fill(Shape::circle(centre + Vec2(0, 3), body), Colour{0, 0, 0, 0.35f});
    }
    // At rest the body sits 1.5 above the centre and pressed 2 below it, a travel of 3.5 points.
    Vec2 at = centre + pressOffset(state) - Vec2(0, state == State::Pressed ? 0 : 1.5f);
    canvas.fill(Shape::circle(at, body), tone.edge);
    // The light spot lies up and to the left by half the body's radius. The far rim is then under
    // 1.5 radii away, so the 1.6 reach covers the whole disc.
    canvas.fill(
        Shape::circle(at, body - 2.5f),
        Paint::radial(at - Vec2(body * 0.3f, body * 0.4f), body * 1.6f, shaded.top, shaded.bottom));
    canvas.fill(Shape::ellipse(at - Vec2(0, body * 0.45f), body * 0.62f, body * 0.32f),
                Colour{1, 1, 1, 0.3f});
}

void ArtKit::greyOut(Canvas& canvas) {
    // Works on what the canvas already holds, so it belongs after the drawing; anything added
    // later keeps its colour.
    canvas.transform([](const Colour& colour, Vec2) { return colour.greyed(); });
}

void ArtKit::woodPanel(Canvas& canvas, const Rect& box) {
    float radius = 26;
    canvas.fill(
        Shape::rect({box.origin.x + 3, box.origin.y + 7, box.size.width - 6, box.size.height - 8},
                    radius),
        Colour{0, 0, 0, 0.35f});
    // As high as the shadow but 5 points further up, so the shadow shows only along the bottom. In
    // a box 100 high the frame spans 2 to 94 and the shadow 7 to 99.
    Rect frame{box.origin.x + 2, box.origin.y + 2, box.size.width - 4, box.size.height - 8};
    canvas.fill(Shape::rect(frame, radius), kInk);
    canvas.fill(
        Shape::rect(
            {frame.origin.x + 3, frame.origin.y + 3, frame.size.width - 6, frame.size.height - 6},
            radius - 3),
        Paint::vertical(frame.getMinY(), Colour::rgb(196, 124, 60), frame.getMaxY(), kWoodDark));
    // Grain: faint darker streaks along the boards.
    for (int i = 0; i < 9; ++i) {
        // Nine streaks make eight gaps, hence the 8: a frame 96 high has them 10 apart, from 8
        // below its top to 8 above its bottom.
        float y = frame.getMinY() + 8 + (frame.size.height - 16) * static_cast<float>(i) / 8.0f;
        canvas.fill(Shape::capsule({frame.getMinX() + 14, y}, {frame.getMaxX() - 14, y}, 1.2f)
                        .within(Shape::rect(frame, radius)),
                    Colour{0.25f, 0.12f, 0.04f, 0.18f});
    }
    // Covers the middle of the streaks, leaving the grain visible only on the 16-point border.
    Rect page{frame.origin.x + 16, frame.origin.y + 16, frame.size.width - 32,
              frame.size.height - 32};
    canvas.fill(Shape::rect(page, radius - 10), kInk);
    canvas.fill(Shape::rect({page.origin.x + 2, page.origin.y + 2, page.size.width - 4,
                             page.size.height - 4},
                            radius - 12),
                Paint::radial({page.getMidX(), page.getMidY()},
                              std::max(page.size.width, page.size.height) * 0.65f, kParchment,
                              kParchmentShade));
    // Centred 9 points in with a radius of 4.5, a bolt ends 13.5 from the frame's sides, short of
    // the page at 16.
    const Vec2 bolts[] = {{frame.getMinX() + 9, frame.getMinY() + 9},
                          {frame.getMaxX() - 9, frame.getMinY() + 9},
                          {frame.getMinX() + 9, frame.getMaxY() - 9},
                          {frame.getMaxX() - 9, frame.getMaxY() - 9}};
    for (const Vec2& bolt : bolts) {
        canvas.fillOutlined(Shape::circle(bolt, 4.5f),
                            Paint::radial(bolt - Vec2(1.5f, 1.5f), 6, Colour::rgb(255, 236, 150),
                                          Colour::rgb(200, 140, 40)),
                            kInk, 1.2f);
    }
}

void ArtKit::ribbon(Canvas& canvas, TextRenderer& text, const std::string& title, Vec2 centre,
                    float width) {
    float height = 54;
    float half = width * 0.5f;
    Colour red = Colour::rgb(214, 64, 50);
    Colour dark = Colour::rgb(140, 30, 28);
    // Side mirrors one tail into the other. They are drawn before the band, which hides the 10
    // points by which they reach under it. Each sticks out 26 beyond the band, so a ribbon of
    // width 200 takes up 252 and its outline, and the caller must leave that room.
    for (float side : {-1.0f, 1.0f}) {
        float tip = centre.x + side * (half + 26);
        float inner = centre.x + side * (half - 10);
        canvas.fillOutlined(Shape::polygon({{inner, centre.y - height * 0.3f},
                                            {tip, centre.y - height * 0.3f},
                                            {tip - side * 14, centre.y + height * 0.1f},
                                            {tip, centre.y + height * 0.5f},
                                            {inner, centre.y + height * 0.5f}}),
                            dark, kInk, 2.5f);
    }
    Rect band{centre.x - half, centre.y - height * 0.5f, width, height};
    canvas.fillOutlined(Shape::rect(band, 6),
                        Paint::vertical(band.getMinY(), red.shade(1.2f), band.getMaxY(), dark),
                        kInk, 2.5f);
    canvas.fill(Shape::rect({band.origin.x + 6, band.origin.y + 5, band.size.width - 12, 10}, 5),
                Colour{1, 1, 1, 0.25f});
    // Trimmed by the same amount at both ends and at top and bottom, so the title stays centred on
    // the band.
    caption(canvas, text, title, {band.origin.x + 10, band.origin.y + 3, width - 20, height - 6},
            32);
}

void ArtKit::write(Canvas& canvas, TextRenderer& text, const std::string& words, const Rect& box,
                   const TextRenderer::Style& style) {
    // Rendered at the canvas's own pixel density, so the words need no rescaling when drawn.
    engine::Image picture = text.render(words, style, box.size, canvas.pixelsPerPoint());
    // A picture without width has nothing to draw and is skipped.
    if (picture.width > 0) {
        canvas.drawCentred(picture, {box.getMidX(), box.getMidY()});
    }
}

void ArtKit::caption(Canvas& canvas, TextRenderer& text, const std::string& words, const Rect& box,
                     float size) {
    TextRenderer::Style style;
    style.size = size;
    style.outline = kLabelBrown;
    // The outline follows the text size but never drops below one point: size 28 gives 2, and
    // anything under 14 gives 1.
    style.outlineWidth = std::max(1.0f, size / 14.0f);
    // Smaller words go without a shadow; the ribbon's title, at 32, has one.
    style.shadow = size >= 30;
    write(canvas, text, words, box, style);
}

void ArtKit::inkText(Canvas& canvas, TextRenderer& text, const std::string& words, const Rect& box,
                     float size) {
    TextRenderer::Style style;
    style.size = size;
    style.fill = kInk;
    // The fill is already the dark ink, so unlike a caption it needs no outline to stand out.
    style.outlineWidth = 0;
    style.bold = false;
    write(canvas, text, words, box, style);
}

}  // namespace assetgen
