/*
 * Paints the interface pictures of the game, one frame per call, each chosen by an art name.
 * UiArt::paint hands the request to the table built in arts(), which maps the name to one of the
 * painter functions above it. A painter reads what it needs from the request (tone, icon, caption,
 * text, or the frame's position and count) and draws on the canvas from back to front, so the
 * order of the calls decides what covers what. Sizes come mainly from the canvas, and no painter
 * keeps state between frames.
 */
#include "assets/generator/UiArt.h"

#include <cmath>

#include "assets/generator/ArtKit.h"
#include "assets/generator/ArtTable.h"
#include "assets/generator/IconArt.h"

namespace assetgen {
namespace {

using engine::Rect;
using engine::Vec2;
using State = ArtKit::State;

const Colour kInk = ArtKit::kInk;

// Draws an icon by name, except for "gemPrice", which is put together here from a smaller gem and
// the number 20. At size 50 the gem is 40 wide and sits 4 above the centre, while the number's box
// runs from 5 left of the centre to 30 right of it, so it overlaps the gem's lower right. The
// price is fixed text and does not come from the request.
void iconOrPrice(Canvas& canvas, TextRenderer& text, const std::string& icon, Vec2 centre,
                 float size) {
    if (icon == "gemPrice") {
        IconArt::draw(canvas, "gem", centre - Vec2(0, size * 0.08f), size * 0.8f);
        ArtKit::caption(canvas, text, "20",
                        {centre.x - size * 0.1f, centre.y + size * 0.05f, size * 0.7f, size * 0.5f},
                        size * 0.34f);
        return;
    }
    IconArt::draw(canvas, icon, centre, size);
}

// The text area is worked out for a button without an icon first, then narrowed if there is one.
// The icon and the words both move by the press offset, so they stay together on the body when it
// is pressed.
void button(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    State state = ArtKit::stateOf(request);
    float w = canvas.width();
    float h = canvas.height();
    ArtKit::buttonBody(canvas, {0, 0, w, h}, ArtKit::tone(request.tone), state);
    Vec2 shift = ArtKit::pressOffset(state);
    // The lowest 7 units are left out when placing the content, so icon and caption are centred on
    // the part above them and not on the full frame. arrowButton uses the same 7.
    float bodyHeight = h - 7;
    Rect words{10, 3, w - 20, bodyHeight - 6};
    if (!request.icon.empty()) {
        float iconSize = bodyHeight * 0.78f;
        // The icon starts 8 from the left edge and the words start 2 after its right side. With h
        // = 67 the body height is 60, the icon 46.8 wide and centred at x = 31.4, and the words
        // begin at 56.8 and end 8 short of the right edge.
        iconOrPrice(canvas, text, request.icon,
                    Vec2(8 + iconSize * 0.5f, 2 + bodyHeight * 0.5f) + shift, iconSize);
        words = {10 + iconSize, 3, w - 18 - iconSize, bodyHeight - 6};
    }
    words.origin += shift;
    // The caption takes half the body height but stops at 34, a limit reached when the frame is 75
    // high.
    ArtKit::caption(canvas, text, request.caption, words, std::min(bodyHeight * 0.5f, 34.0f));
}

// The shorter side sets the radius, so the circle stays inside a frame that is not square. The
// icon is lifted by 1 and follows the press offset.
void roundButton(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    State state = ArtKit::stateOf(request);
    float radius = std::min(canvas.width(), canvas.height()) * 0.5f;
    ArtKit::roundBody(canvas, canvas.centre(), radius, ArtKit::tone(request.tone), state);
    IconArt::draw(canvas, request.icon, canvas.centre() + ArtKit::pressOffset(state) - Vec2(0, 1),
                  radius * 1.3f);
}

void arrowButton(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    State state = ArtKit::stateOf(request);
    ArtKit::buttonBody(canvas, {0, 0, canvas.width(), canvas.height()}, ArtKit::tone(request.tone),
                       state);
    // The icon is sized from the width but centred vertically on the body, without the 7 units at
    // the bottom, so a frame much wider than high would let it run over the top and bottom.
    IconArt::draw(
        canvas, request.icon,
        Vec2(canvas.width() * 0.5f, (canvas.height() - 7) * 0.5f + 2) + ArtKit::pressOffset(state),
        canvas.width() * 0.8f);
}

// Takes the plate's centre and turns it into a corner-based rectangle. The corner radius is half
// the height, which gives fully round ends as long as the plate is wider than high.
void pricePlate(Canvas& canvas, Vec2 centre, float width, float height) {
    canvas.fillOutlined(
        Shape::rect({centre.x - width * 0.5f, centre.y - height * 0.5f, width, height},
                    height * 0.5f),
        Colour::rgb(60, 36, 16, 230), ArtKit::kGold.shade(0.8f), 1.5f);
}

// Round button with a price plate at the bottom. The body centre lies at 0.47 of the height, a
// little above the middle, and upgradeState uses the same centre and radius, so the two pictures
// line up.
void towerButton(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    State state = ArtKit::stateOf(request);
    float w = canvas.width();
    float h = canvas.height();
    bool menuAction = request.icon == "upgrade" || request.icon == "sell";
    // A disabled button gets the normal body here because the greying is done once, over the
    // finished picture, at the end.
    ArtKit::roundBody(canvas, {w * 0.5f, h * 0.47f}, std::min(w, h) * 0.47f,
                      ArtKit::tone(request.tone), state == State::Disabled ? State::Normal : state);
    Vec2 shift = ArtKit::pressOffset(state);
    IconArt::draw(canvas, request.icon, Vec2(w * 0.5f, h * 0.4f) + shift, w * 0.58f);
    // The price label sits on this plate: below the centre for the tower kinds, at the lower
    // left for upgrade and sell.
    if (menuAction) {
        // This plate spans 0.07 to 0.63 of the width; the one for the tower kinds spans 0.25 to
        // 0.87. The game's label has to fall inside these ranges, so a change here moves the room
        // it has.
        pricePlate(canvas, Vec2(w * 0.35f, h * 0.9f) + shift, w * 0.56f, h * 0.2f);
    } else {
        pricePlate(canvas, Vec2(w * 0.56f, h * 0.8f) + shift, w * 0.62f, h * 0.22f);
    }
    // Has to come last: greying any earlier would leave the icon or the plate drawn after it in
    // full colour.
    if (state == State::Disabled) {
        ArtKit::greyOut(canvas);
    }
}

// Shows an icon and a caption on a grey body and ignores the request's tone and state. The icon is
// smaller and higher than in towerButton, which leaves the part from 0.6 to 0.9 of the height for
// the caption.
void upgradeState(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    float w = canvas.width();
    float h = canvas.height();
    ArtKit::roundBody(canvas, {w * 0.5f, h * 0.47f}, std::min(w, h) * 0.47f, ArtKit::tone("grey"),
                      State::Normal);
    IconArt::draw(canvas, request.icon, {w * 0.5f, h * 0.36f}, w * 0.5f);
    ArtKit::caption(canvas, text, request.caption, {w * 0.1f, h * 0.6f, w * 0.8f, h * 0.3f}, 16);
}

// A long pill with a round icon disc over its left end. The pill, the disc, the icon and the plus
// sign all add the same press offset, so a new part must add it too or it will stand still when
// the plate is pressed.
void plate(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    State state = ArtKit::stateOf(request);
    float w = canvas.width();
    float h = canvas.height();
    Vec2 shift = ArtKit::pressOffset(state);
    // The pill begins under the disc, not beside it. With h = 60 it starts at x = 18, while the
    // disc covers 1.2 to 56.4 and hides the pill's round left end.
    Rect body{h * 0.3f, 4, w - h * 0.3f - 3, h - 8};
    body.origin += shift;
    // The shadow lies 3 below the pill and has zero opacity in the pressed state, which makes the
    // plate look pushed down.
    canvas.fill(Shape::rect({body.origin.x, body.origin.y + 3, body.size.width, body.size.height},
                            body.size.height * 0.5f),
                Colour{0, 0, 0, state == State::Pressed ? 0.0f : 0.3f});
    Colour fillTop = Colour::rgb(92, 56, 26, 235);
    Colour fillBottom = Colour::rgb(54, 30, 12, 235);
    if (state == State::Pressed) {
        fillTop = fillTop.shade(0.8f);
        fillBottom = fillBottom.shade(0.8f);
    }
    canvas.fillOutlined(Shape::rect(body, body.size.height * 0.5f),
                        Paint::vertical(body.getMinY(), fillTop, body.getMaxY(), fillBottom),
                        Colour::rgb(230, 170, 70), 2);
    canvas.stroke(Shape::rect(body, body.size.height * 0.5f).grown(1.5f), kInk, 1.2f);
    float iconSize = h * 0.95f;
    Vec2 iconAt = Vec2(h * 0.48f, h * 0.5f) + shift;
    canvas.fillOutlined(
        Shape::circle(iconAt, h * 0.46f),
        Paint::radial(iconAt, h * 0.5f, Colour::rgb(255, 236, 170), Colour::rgb(214, 150, 60)),
        kInk, 2);
    // "gemPlus" is a name for this painter only: it is drawn as the plain gem on the left, with a
    // green plus disc added at the right end further down.
    std::string icon = request.icon == "gemPlus" ? "gem" : request.icon;
    IconArt::draw(canvas, icon, iconAt, iconSize * 0.8f);
    if (request.icon == "gemPlus") {
        Vec2 plusAt = Vec2(w - h * 0.42f, h * 0.5f) + shift;
        canvas.fillOutlined(Shape::circle(plusAt, h * 0.3f), Colour::rgb(90, 200, 60), kInk, 1.5f);
        IconArt::draw(canvas, "plus", plusAt, h * 0.5f);
    }
}

void hudBar(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    float w = canvas.width();
    float h = canvas.height();
    // Only the corner that faces into the screen is rounded; the others run off the edges.
    Rect band{0, 0, w, h};
    // The band reaches 40 past the edges it runs off, more than the corner radius of 30, so the
    // corners on those sides fall outside the canvas. With w = 200 and h = 60, "topLeft" gives a
    // band ending at x = 197 and y = 56. An icon name other than the two tested gets the bottom
    // left shape.
    if (request.icon == "topLeft") {
        band = {-40, -40, w + 40 - 3, h + 40 - 4};
    } else if (request.icon == "topRight") {
        band = {3, -40, w + 40, h + 40 - 4};
    } else {
        band = {-40, 4, w + 40 - 3, h + 40};
    }
    Shape shape = Shape::rect(band, 30);
    // The gold edge is the band grown by 2.5 with the wood laid over it, grown by 1, so 1.5 of
    // gold stays visible. The gap of 3 or 4 left at the inner sides gives this edge its room.
    canvas.fill(shape.grown(2.5f), Colour::rgb(230, 170, 70));
    canvas.fill(shape.grown(1),
                Paint::vertical(0, Colour::rgb(110, 68, 32, 225), h, Colour::rgb(60, 34, 14, 225)));
    for (int i = 1; i < 4; ++i) {
        float y = h * static_cast<float>(i) / 4.0f;
        // The grooves run nearly the full width, so they are limited to the band's shape to keep
        // them off the rounded corner and the gap beside it.
        canvas.fill(Shape::capsule({4, y}, {w - 4, y}, 1).within(shape), Colour{0, 0, 0, 0.12f});
    }
}

// The icon name picks both colour and content: "plus" gives a green disc with a plus sign, and
// other names give a plain red disc with nothing in it.
void badge(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    Vec2 c = canvas.centre();
    float r = std::min(canvas.width(), canvas.height()) * 0.5f - 1.5f;
    bool adds = request.icon == "plus";
    Colour top = adds ? Colour::rgb(150, 230, 90) : Colour::rgb(255, 110, 90);
    Colour bottom = adds ? Colour::rgb(50, 150, 30) : Colour::rgb(190, 30, 30);
    canvas.fillOutlined(Shape::circle(c, r - 2), Paint::vertical(c.y - r, top, c.y + r, bottom),
                        ArtKit::kWhite, 2.2f);
    canvas.stroke(Shape::circle(c, r), kInk, 1.2f);
    if (adds) {
        IconArt::draw(canvas, "plus", c, r * 1.5f);
    }
}

// The button body takes the upper 72 percent of the height and the caption band the part from 66
// to 98 percent. The two overlap, so the band has to be drawn after the body and the icon.
void videoButton(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    State state = ArtKit::stateOf(request);
    float w = canvas.width();
    float h = canvas.height();
    Vec2 shift = ArtKit::pressOffset(state);
    ArtKit::buttonBody(canvas, {w * 0.08f, 0, w * 0.84f, h * 0.72f}, ArtKit::tone("purple"),
                       state == State::Glow ? State::Glow : state);
    IconArt::draw(canvas, "video", Vec2(w * 0.5f, h * 0.33f) + shift, h * 0.52f);
    // The sparks belong to the glow state alone. They sit at fixed places and do not use the press
    // offset.
    if (state == State::Glow) {
        for (Vec2 spark :
             {Vec2(w * 0.2f, h * 0.12f), Vec2(w * 0.82f, h * 0.2f), Vec2(w * 0.74f, h * 0.55f)}) {
            canvas.fill(Shape::star(spark, h * 0.08f, h * 0.025f, 4), Colour::rgb(255, 255, 220));
        }
    }
    Rect band{w * 0.02f, h * 0.66f, w * 0.96f, h * 0.32f};
    band.origin += shift;
    canvas.fillOutlined(Shape::rect(band, band.size.height * 0.4f),
                        Paint::vertical(band.getMinY(), Colour::rgb(255, 214, 90), band.getMaxY(),
                                        Colour::rgb(226, 130, 30)),
                        kInk, 2);
    ArtKit::caption(
        canvas, text, request.caption,
        {band.origin.x + 4, band.origin.y + 1, band.size.width - 8, band.size.height - 2},
        band.size.height * 0.62f);
}

// A light tile with the icon above and the caption in its lower part, from 70 to 98 percent of the
// tile's height.
void shareButton(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    State state = ArtKit::stateOf(request);
    float w = canvas.width();
    float h = canvas.height();
    Vec2 shift = ArtKit::pressOffset(state);
    Rect tile{4, 2, w - 8, h - 8};
    tile.origin += shift;
    // The shadow is left out when pressed. Otherwise it ends 4 below the tile, at h - 2, which is
    // why the tile itself stops at h - 6.
    if (state != State::Pressed) {
        canvas.fill(
            Shape::rect({tile.origin.x, tile.origin.y + 4, tile.size.width, tile.size.height}, 18),
            Colour{0, 0, 0, 0.3f});
    }
    Colour face = state == State::Pressed ? Colour::rgb(220, 214, 200) : Colour::rgb(255, 252, 240);
    canvas.fillOutlined(Shape::rect(tile, 18), face, kInk, 2.5f);
    IconArt::draw(canvas, request.icon, Vec2(w * 0.5f, h * 0.4f) + shift, w * 0.6f);
    ArtKit::inkText(canvas, text, request.caption,
                    {tile.origin.x + 4, tile.origin.y + tile.size.height * 0.7f,
                     tile.size.width - 8, tile.size.height * 0.28f},
                    16);
}

void switchArt(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    IconArt::draw(canvas, request.icon, canvas.centre(), std::min(canvas.width(), canvas.height()));
}

void star(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    Vec2 c = canvas.centre() + Vec2(0, 1.5f);
    float r = std::min(canvas.width(), canvas.height()) * 0.46f;
    // The star rocks about its upright position: positions 0, 1 and 2 give turns of -9, 0 and 9.
    // The range is not limited, so a longer animation would go on turning by 9 per frame.
    float turn = static_cast<float>(request.position - 1) * 9.0f;
    Shape shape = Shape::star(c, r, r * 0.46f, 5, turn);
    canvas.fill(shape.moved({0, 2}), Colour{0, 0, 0, 0.3f});
    canvas.fillOutlined(shape.grown(-1.5f),
                        Paint::radial(c - Vec2(r * 0.3f, r * 0.4f), r * 1.4f,
                                      Colour::rgb(255, 250, 170), Colour::rgb(240, 150, 10)),
                        kInk, 2.5f);
    // The highlight uses the same turn as the star, so it rocks along with it.
    canvas.fill(Shape::star(c - Vec2(r * 0.08f, r * 0.12f), r * 0.45f, r * 0.2f, 5, turn),
                Colour{1, 1, 1, 0.35f});
}

void padlockArt(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    IconArt::draw(canvas, "lock", canvas.centre() + Vec2(0, 4),
                  std::min(canvas.width(), canvas.height()) * 1.05f);
}

void header(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    float w = canvas.width();
    float h = canvas.height();
    // The plank starts 20 outside the left, top and right edges, as much as its corner radius, so
    // none of the rounding shows and the lower edge runs straight across at h - 10. The last 10
    // units are for the shadow, which ends at h - 4.
    Rect plank{-20, -20, w + 40, h + 20 - 10};
    canvas.fill(
        Shape::rect({plank.origin.x, plank.origin.y + 6, plank.size.width, plank.size.height}, 20),
        Colour{0, 0, 0, 0.35f});
    canvas.fillOutlined(Shape::rect(plank, 20),
                        Paint::vertical(0, Colour::rgb(188, 118, 56), h, ArtKit::kWoodDark), kInk,
                        3);
    for (int i = 1; i < 4; ++i) {
        float y = (h - 10) * static_cast<float>(i) / 4.0f;
        canvas.fill(Shape::capsule({6, y}, {w - 6, y}, 1.4f), Colour{0.2f, 0.1f, 0.03f, 0.25f});
    }
    // A recess in the middle for the gem counter.
    Rect recess{w * 0.5f - 140, 10, 280, h - 30};
    canvas.fillOutlined(Shape::rect(recess, 24), Colour::rgb(70, 40, 18, 200),
                        Colour::rgb(230, 170, 70), 2.5f);
    // Four nails: two 60 from the outer edges and two 190 from the middle, which puts the inner
    // pair 50 outside the recess, whose half width is 140.
    for (float x : {60.0f, w - 60.0f, w * 0.5f - 190, w * 0.5f + 190}) {
        canvas.fillOutlined(Shape::circle({x, (h - 10) * 0.5f}, 6), ArtKit::kGold, kInk, 1.5f);
    }
}

void levelCard(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    float w = canvas.width();
    float h = canvas.height();
    ArtKit::woodPanel(canvas, {0, 0, w, h});
    // The window for the level's small map (drawn 1.715 times its size by the game).
    Rect window{w * 0.5f + 4 - 134, h * 0.5f + 2 - 152, 268, 304};
    canvas.fillOutlined(Shape::rect(window, 10), Colour::rgb(60, 96, 40), kInk, 4);
    canvas.stroke(Shape::rect(window, 10).grown(3), ArtKit::kGold.shade(0.85f), 2);
    // Title band and the lower strip where the wave count and stars go.
    Rect titleBand{30, h * 0.1f - 26, w - 60, 52};
    canvas.fillOutlined(Shape::rect(titleBand, 16),
                        Paint::vertical(titleBand.getMinY(), Colour::rgb(214, 64, 50),
                                        titleBand.getMaxY(), Colour::rgb(140, 30, 28)),
                        kInk, 2.5f);
    for (float x : {w * 0.5f - 67, w * 0.5f, w * 0.5f + 67}) {
        // The middle star sits 4 higher than its neighbours. The exact float comparison works
        // because x was made by the same expression, w * 0.5f; writing one of them differently
        // could break it.
        float y = h * 0.87f + (x == w * 0.5f ? 0.0f : 4.0f);
        canvas.fill(Shape::star({x, y}, 27, 12.5f, 5), Colour::rgb(120, 80, 40, 110));
    }
}

void spotMarker(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    float w = canvas.width();
    float h = canvas.height();
    Vec2 c = canvas.centre();
    canvas.fill(Shape::circle(c, w * 0.36f), Colour{1, 1, 1, 0.12f});
    canvas.stroke(Shape::circle(c, w * 0.36f), Colour{1, 1, 1, 0.7f}, 2.5f);
    float arm = w * 0.16f;
    float inset = 6;
    for (Vec2 corner : {Vec2(inset, inset), Vec2(w - inset, inset), Vec2(inset, h - inset),
                        Vec2(w - inset, h - inset)}) {
        // Each arm points from its corner towards the centre. With a width of 100 the arm is 16:
        // the top left bracket runs from (6, 6) to (22, 6) and (6, 22), and the top right one from
        // (94, 6) to (78, 6) and (94, 22).
        float dx = corner.x < c.x ? arm : -arm;
        float dy = corner.y < c.y ? arm : -arm;
        // The two arms are joined before filling, so a single outline runs round the bracket and
        // no ink line crosses the corner.
        Shape bracket = Shape::capsule(corner, corner + Vec2(dx, 0), 4)
                            .unitedWith(Shape::capsule(corner, corner + Vec2(0, dy), 4));
        canvas.fillOutlined(bracket, Colour::rgb(255, 236, 150), kInk, 1.2f);
    }
    IconArt::draw(canvas, "plus", c, w * 0.3f);
}

// The radius comes from the width alone, so the frame must be at least as high as it is wide or
// the circle is cut off. The tint rises from 0.08 opacity in the centre to 0.28 at the rim, which
// keeps the ground inside visible.
void rangeCircle(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.5f - 2;
    canvas.fill(Shape::circle(c, r), Paint::radial(c, r, Colour{0.55f, 0.85f, 1, 0.08f},
                                                   Colour{0.55f, 0.85f, 1, 0.28f}));
    canvas.stroke(Shape::circle(c, r - 1.5f), Colour{1, 1, 1, 0.85f}, 3);
}

void buildRing(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.5f - 2;
    canvas.fill(Shape::circle(c, r), Colour{0.16f, 0.09f, 0.03f, 0.45f});
    canvas.stroke(Shape::circle(c, r - 2), Colour::rgb(255, 220, 120, 230), 3);
    canvas.stroke(Shape::circle(c, r * 0.55f), Colour::rgb(255, 220, 120, 120), 2);
}

// Pulses between two sizes: position 1 is drawn full size and other positions at 0.88. With a
// width of 100 the radius is 42 or about 37, and the cross scales with it.
void buildCentre(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    Vec2 c = canvas.centre();
    float grow = request.position == 1 ? 1.0f : 0.88f;
    float r = canvas.width() * 0.42f * grow;
    canvas.fill(Shape::circle(c, r), Colour::rgb(40, 24, 10, 150));
    canvas.stroke(Shape::circle(c, r), Colour::rgb(255, 220, 120), 2.5f);
    IconArt::draw(canvas, "close", c, r * 1.3f);
}

void towerMarker(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    // Position 1 is lifted by 3. Together with the constant 1.5 added below, the marker moves
    // between 1.5 under and 1.5 over the canvas centre, so the bobbing is even to both sides.
    float lift = request.position == 1 ? -3.0f : 0.0f;
    Vec2 c = canvas.centre() + Vec2(0, lift + 1.5f);
    canvas.fill(Shape::circle(c, canvas.width() * 0.45f), Colour{1, 1, 0.6f, 0.25f});
    IconArt::draw(canvas, "upgrade", c, canvas.width() * 1.0f);
}

// The bar is set in from the frame and shrunk by 1 more, which leaves room for the ink line around
// it.
void healthBack(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    Rect bar{0.5f, 0.5f, canvas.width() - 1, canvas.height() - 1};
    canvas.fillOutlined(Shape::rect(bar, bar.size.height * 0.5f).grown(-1),
                        Colour::rgb(40, 20, 14, 220), kInk, 1);
}

// Unlike the back, the fill has no outline or inset and its colour reaches the edges of its own
// frame.
void healthFill(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    Rect bar{0, 0, canvas.width(), canvas.height()};
    canvas.fill(Shape::rect(bar, 1.5f), Paint::vertical(0, Colour::rgb(160, 255, 90),
                                                        canvas.height(), Colour::rgb(40, 170, 30)));
}

void goldPop(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    float w = canvas.width();
    float h = canvas.height();
    // The dark pill starts at 0.4 of the height, under the coin that is drawn after it, and the
    // part right of the coin stays free.
    canvas.fill(Shape::rect({h * 0.4f, 5, w - h * 0.4f - 2, h - 10}, (h - 10) * 0.5f),
                Colour::rgb(60, 36, 16, 170));
    IconArt::draw(canvas, "coin", {h * 0.5f, h * 0.5f}, h * 0.95f);
}

void pathSign(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.46f;
    canvas.fillOutlined(Shape::circle(c, r - 2),
                        Paint::radial(c, r, Colour::rgb(255, 120, 90), Colour::rgb(200, 40, 30)),
                        ArtKit::kWhite, 2.5f);
    canvas.stroke(Shape::circle(c, r), kInk, 1.2f);
    IconArt::draw(canvas, request.icon, c, r * 1.5f);
}

void prohibit(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.42f;
    Shape ring = Shape::ring(c, r - 4, 9);
    // The slash ends about 0.88 of r from the centre, where it meets the ring: with a width of
    // 100, r is 42, the ring's radius 38 and the slash ends near 36.8. Joining both shapes gives
    // one outline without ink lines across the joints.
    Shape slash =
        Shape::capsule(c + Vec2(-r * 0.62f, -r * 0.62f), c + Vec2(r * 0.62f, r * 0.62f), 9);
    canvas.fill(Shape::circle(c, r - 6), Colour{1, 1, 1, 0.35f});
    canvas.fillOutlined(ring.unitedWith(slash), Colour::rgb(230, 40, 30), kInk, 1.5f);
}

void cryingFace(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    Vec2 c{canvas.width() * 0.5f, canvas.height() * 0.5f};
    float r = std::min(canvas.width(), canvas.height()) * 0.44f;
    canvas.fillOutlined(Shape::circle(c, r),
                        Paint::radial(c - Vec2(r * 0.3f, r * 0.4f), r * 1.5f,
                                      Colour::rgb(255, 236, 120), Colour::rgb(236, 160, 30)),
                        kInk, 3);
    // The side value mirrors the offsets, so one body draws both eyes. It also flips the slope:
    // the outer end of each eye lies 0.06 r lower and the inner end 0.06 r higher, which gives the
    // sad look.
    for (float side : {-1.0f, 1.0f}) {
        Vec2 eye = c + Vec2(side * r * 0.36f, -r * 0.12f);
        canvas.fill(Shape::capsule(eye + Vec2(-r * 0.14f, side * -r * 0.06f),
                                   eye + Vec2(r * 0.14f, side * r * 0.06f), r * 0.09f),
                    kInk);
        // A tear is a circle joined with a triangle whose point faces up to the eye.
        Shape tear =
            Shape::circle(eye + Vec2(side * r * 0.06f, r * 0.42f), r * 0.11f)
                .unitedWith(Shape::polygon({eye + Vec2(side * r * 0.06f - r * 0.1f, r * 0.4f),
                                            eye + Vec2(side * r * 0.06f, r * 0.16f),
                                            eye + Vec2(side * r * 0.06f + r * 0.1f, r * 0.4f)}));
        canvas.fillOutlined(tear, Colour::rgb(120, 200, 255), Colour::rgb(30, 90, 170), 1.2f);
    }
    // The mouth is the upper part of a ring. The ring's centre is 0.62 r below the face's centre
    // and the rectangle stops at 0.5 r, so only an arc that curves downwards at both ends remains.
    Shape mouth = Shape::ring(c + Vec2(0, r * 0.62f), r * 0.3f, r * 0.09f)
                      .within(Shape::rect({c.x - r, c.y + r * 0.2f, 2 * r, r * 0.3f}));
    canvas.fill(mouth, kInk);
}

void glowRing(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.42f;
    // Four rings on the same circle, 20, 15.5, 11 and 6.5 wide, with the same low opacity. They
    // overlap most in the middle, so the glow fades outwards without a gradient.
    for (int i = 0; i < 4; ++i) {
        float width = 20.0f - 4.5f * static_cast<float>(i);
        canvas.fill(Shape::ring(c, r, width), Colour{1, 0.86f, 0.25f, 0.18f});
    }
    canvas.stroke(Shape::circle(c, r), Colour::rgb(255, 250, 200), 4);
}

void hand(Canvas& canvas, const FrameRequest& request, TextRenderer&) {
    // Points up and to the left: the fingertip is where the player should tap.
    float press = request.position == 1 ? 5.0f : 0.0f;
    Vec2 base{canvas.width() * 0.58f + press * 0.5f, canvas.height() * 0.6f + press * 0.5f};
    float s = canvas.width() / 106.0f;
    // Maps a point of the hand's own drawing to the canvas: turned by -0.6 radians, scaled to the
    // frame's width and moved to the base. It converts points only, so thicknesses and radii have
    // to be multiplied by s separately. The base holds the press shift, so the hand moves as a
    // whole.
    auto turn = [&](Vec2 p) {
        float a = -0.6f;
        return Vec2(base.x + (p.x * std::cos(a) - p.y * std::sin(a)) * s,
                    base.y + (p.x * std::sin(a) + p.y * std::cos(a)) * s);
    };
    Shape finger = Shape::capsule(turn({-4, -20}), turn({-4, -62}), 17 * s);
    Shape palm = Shape::circle(turn({4, 2}), 24 * s);
    for (float x : {8.0f, 18.0f, 26.0f}) {
        palm = palm.unitedWith(Shape::capsule(turn({x - 4, -16}), turn({x - 2, -6}), 13 * s));
    }
    Shape thumb = Shape::capsule(turn({-20, 2}), turn({-30, -14}), 13 * s);
    Shape whole = finger.unitedWith(palm).unitedWith(thumb);
    Colour skin = Colour::rgb(255, 226, 196);
    canvas.fill(whole.moved({2, 3}), Colour{0, 0, 0, 0.25f});
    canvas.fillOutlined(whole,
                        Paint::radial(turn({-6, -30}), 60 * s, skin, Colour::rgb(236, 180, 140)),
                        kInk, 2.2f);
    // The blue cuff is drawn after the hand to cover the lower edge of the palm.
    canvas.fill(Shape::capsule(turn({-14, 22}), turn({20, 22}), 16 * s), Colour::rgb(90, 150, 230));
    canvas.stroke(Shape::capsule(turn({-14, 22}), turn({20, 22}), 16 * s), kInk, 1.6f);
    // In the pressed frame three short lines fan out from just beyond the fingertip, at -2.6, -1.9
    // and -1.2 radians. With y growing downwards, negative angles point up, away from the hand.
    if (request.position == 1) {
        Vec2 tip = turn({-4, -66});
        for (int i = 0; i < 3; ++i) {
            float angle = -2.6f + 0.7f * static_cast<float>(i);
            Vec2 from = tip + Vec2(std::cos(angle), std::sin(angle)) * 6;
            Vec2 to = tip + Vec2(std::cos(angle), std::sin(angle)) * 14;
            canvas.fill(Shape::capsule(from, to, 3), Colour::rgb(255, 240, 120));
        }
    }
}

void tipBubble(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    float w = canvas.width();
    float h = canvas.height();
    Rect bubble{4, 4, w - 8, h - 24};
    // The tail's upper corners lie 2 inside the bubble, so the joined shape has no gap or seam
    // there. The bubble ends at h - 20 and the tail's tip at h - 3; the text box is set from the
    // bubble alone and stays clear of the tail.
    Shape shape = Shape::rect(bubble, 22)
                      .unitedWith(Shape::polygon({{w * 0.14f, bubble.getMaxY() - 2},
                                                  {w * 0.1f, h - 3},
                                                  {w * 0.28f, bubble.getMaxY() - 2}}));
    canvas.fill(shape.moved({0, 3}), Colour{0, 0, 0, 0.3f});
    canvas.fillOutlined(shape, Paint::vertical(0, ArtKit::kParchment, h, ArtKit::kParchmentShade),
                        kInk, 3);
    ArtKit::inkText(canvas, text, request.text,
                    {bubble.origin.x + 16, bubble.origin.y + 10, bubble.size.width - 32,
                     bubble.size.height - 20},
                    22);
}

void timerDial(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.48f;
    canvas.fill(Shape::circle(c + Vec2(0, 4), r), Colour{0, 0, 0, 0.35f});
    canvas.fillOutlined(Shape::circle(c, r - 3),
                        Paint::radial(c, r, ArtKit::kWood.shade(1.1f), ArtKit::kWoodDark), kInk, 3);
    canvas.fillOutlined(
        Shape::circle(c, r * 0.8f),
        Paint::radial(c - Vec2(r * 0.2f, r * 0.2f), r, ArtKit::kParchment, ArtKit::kParchmentShade),
        kInk, 2.5f);
    // Twelve marks, one every 30 degrees. They lie between 0.86 and 0.93 of r, outside the
    // parchment face of 0.8 r, and so show on the wooden rim.
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * ArtKit::kPi / 6.0f;
        Vec2 dir{std::cos(a), std::sin(a)};
        canvas.fill(Shape::capsule(c + dir * (r * 0.86f), c + dir * (r * 0.93f), 4), ArtKit::kGold);
    }
}

void timerRing(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    Vec2 c = canvas.centre();
    float r = canvas.width() * 0.46f;
    for (int i = 0; i < 24; ++i) {
        float a = static_cast<float>(i) * ArtKit::kPi / 12.0f;
        // The opacity climbs from 0.25 at the first dash to exactly 1 at the last, hence 23 and
        // not 24 as the divisor. The dashes start at the right and go clockwise, so the faintest
        // follows directly after the strongest and the ring shows a direction when it is turned.
        float alpha = 0.25f + 0.75f * static_cast<float>(i) / 23.0f;
        Vec2 dir{std::cos(a), std::sin(a)};
        canvas.fill(Shape::capsule(c + dir * (r - 8), c + dir * r, 7),
                    Colour{1.0f, 0.78f, 0.2f, alpha});
    }
}

// Shared by the countdown numbers and the start word: writes over the whole canvas, with an
// outline that grows with the text, 5 wide at size 60.
void bigNumber(Canvas& canvas, TextRenderer& text, const std::string& words, float size,
               const Colour& fill) {
    TextRenderer::Style style;
    style.size = size;
    style.fill = fill;
    style.outline = ArtKit::kInk;
    style.outlineWidth = size / 12.0f;
    style.shadow = true;
    ArtKit::write(canvas, text, words, {0, 0, canvas.width(), canvas.height()}, style);
}

void timerNumber(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    // Positions count from zero, so the first frame shows 1 and the third shows 3. The number
    // rises with the frame, and a countdown has to use the frames in reverse.
    bigNumber(canvas, text, std::to_string(request.position + 1), canvas.height() * 0.86f,
              Colour::rgb(255, 214, 60));
}

void timerGo(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    bigNumber(canvas, text, request.caption, canvas.height() * 0.62f, Colour::rgb(140, 240, 80));
}

void lastWave(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    float w = canvas.width();
    float h = canvas.height();
    // Runs from 0 in the first frame to 1 in the last: with 5 frames, position 2 gives 0.5. The
    // lower limit of 1 avoids a division by zero when there is a single frame, which then gets a
    // glow of 0.
    float glow = static_cast<float>(request.position) / std::max(1, request.count - 1);
    canvas.fill(Shape::ellipse(canvas.centre(), w * 0.5f - 2, h * 0.5f - 2),
                Paint::radial(canvas.centre(), w * 0.5f, Colour{1, 0.4f, 0.1f, 0.25f + 0.3f * glow},
                              Colour{1, 0.4f, 0.1f, 0}));
    ArtKit::ribbon(canvas, text, "", canvas.centre(), w * 0.74f);
    IconArt::draw(canvas, "boss", {w * 0.13f, h * 0.5f}, h * 0.5f);
    IconArt::draw(canvas, "boss", {w * 0.87f, h * 0.5f}, h * 0.5f);
    // The caption is written here, over the ribbon, because its size and colour follow the glow:
    // with h = 100 it grows from 30 to 33 while it turns from white to yellow.
    TextRenderer::Style style;
    style.size = h * 0.3f + glow * 3;
    style.fill = Colour::mix(ArtKit::kWhite, Colour::rgb(255, 240, 120), glow);
    style.outline = ArtKit::kInk;
    style.outlineWidth = 2.5f;
    style.shadow = true;
    ArtKit::write(canvas, text, request.caption, {w * 0.2f, h * 0.25f, w * 0.6f, h * 0.5f}, style);
}

// The table is built at the first call and then kept, so knows and paint work from the same
// entries. A new painter can be reached only after it is listed here, and it must have the common
// three-parameter form, which is why several painters leave a parameter unnamed. The name in
// quotes is what a request has to use; it can differ from the function's, as with "switch", a
// reserved word in C++.
const ArtTable& arts() {
    static const ArtTable table{{
        {"button", button},
        {"roundButton", roundButton},
        {"arrowButton", arrowButton},
        {"towerButton", towerButton},
        {"upgradeState", upgradeState},
        {"plate", plate},
        {"hudBar", hudBar},
        {"badge", badge},
        {"videoButton", videoButton},
        {"shareButton", shareButton},
        {"switch", switchArt},
        {"star", star},
        {"padlock", padlockArt},
        {"header", header},
        {"levelCard", levelCard},
        {"spotMarker", spotMarker},
        {"rangeCircle", rangeCircle},
        {"buildRing", buildRing},
        {"buildCentre", buildCentre},
        {"towerMarker", towerMarker},
        {"healthBack", healthBack},
        {"healthFill", healthFill},
        {"goldPop", goldPop},
        {"pathSign", pathSign},
        {"prohibit", prohibit},
        {"cryingFace", cryingFace},
        {"glowRing", glowRing},
        {"hand", hand},
        {"tipBubble", tipBubble},
        {"timerDial", timerDial},
        {"timerRing", timerRing},
        {"timerNumber", timerNumber},
        {"timerGo", timerGo},
        {"lastWave", lastWave},
    }};
    return table;
}

}  // namespace

bool UiArt::knows(const std::string& art) {
    return arts().knows(art);
}

// Passes on the table's own result, so the caller sees what the lookup reported.
bool UiArt::paint(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    return arts().paint(canvas, request, text);
}

}  // namespace assetgen
