/*
 * Paints the backgrounds of popups and result screens, with one function per art name, found
 * through a single table. Most painters lay down the wooden board and its caption ribbon first,
 * then put slots, icons and texts over them, so the order of the calls is the stacking order.
 * Where a panel needs several captions, they come in one request text, separated by '|' and picked
 * by index.
 */
#include "assets/generator/PanelArt.h"

#include <vector>

#include "assets/generator/ArtKit.h"
#include "assets/generator/ArtTable.h"
#include "assets/generator/IconArt.h"

namespace assetgen {
namespace {

using engine::Rect;
using engine::Vec2;

const Colour kInk = ArtKit::kInk;

// Empty pieces are kept, so "a||b" gives "a", "" and "b" and later indexes don't shift. An empty
// text gives one empty piece.
std::vector<std::string> piecesOf(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t bar = text.find('|', start);
        pieces.push_back(
            text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) {
            return pieces;
        }
        start = bar + 1;
    }
}

// An index past the last piece gives an empty string, so a text with too few pieces costs a
// caption and not a read out of range.
std::string pieceOf(const std::string& text, std::size_t index) {
    std::vector<std::string> pieces = piecesOf(text);
    return index < pieces.size() ? pieces[index] : std::string();
}

// The ribbon's place is a parameter because some panels need it left of the middle. An empty
// caption leaves the board bare.
void framedPanel(Canvas& canvas, const FrameRequest& request, TextRenderer& text, float ribbonX,
                 float ribbonWidth) {
    ArtKit::woodPanel(canvas, {0, 0, canvas.width(), canvas.height()});
    if (!request.caption.empty()) {
        ArtKit::ribbon(canvas, text, request.caption, {ribbonX, 40}, ribbonWidth);
    }
}

// The ribbon takes 56% of the panel's width up to 320 points: a 500-point panel gets 280, and from
// about 572 points on it stays at 320.
void standardPanel(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    framedPanel(canvas, request, text, canvas.width() * 0.5f,
                std::min(canvas.width() * 0.56f, 320.0f));
}

// A sunken slot where the screen writes a number.
void numberSlot(Canvas& canvas, Vec2 centre, float width) {
    canvas.fillOutlined(Shape::rect({centre.x - width * 0.5f, centre.y - 17, width, 34}, 12),
                        Colour::rgb(92, 60, 30, 220), kInk, 2);
}

// The level and wave line of the result screens; the screen writes the numbers at the places
// its layout gives for each language.
void resultLine(Canvas& canvas, const FrameRequest& request, TextRenderer& text, float rowY,
                float waveX) {
    float mid = canvas.width() * 0.5f;
    // The right edge of the level slot drawn below: centre mid - 50 plus half of its width 64.
    // Change the two together.
    const float levelSlotRight = mid - 18;
    const float waveSlotHalf = 43;
    numberSlot(canvas, {mid - 50, rowY}, 64);
    numberSlot(canvas, {waveX, rowY}, waveSlotHalf * 2);
    ArtKit::inkText(canvas, text, pieceOf(request.text, 0), {mid - 200, rowY - 18, 110, 36}, 24);
    // The wave caption fills the gap between the two slots, with 4 points free on either side.
    // With waveX at mid + 84 it runs from mid - 14 to mid + 37, 51 points wide; a waveX at or
    // below mid + 33 would leave it no width.
    float captionLeft = levelSlotRight + 4;
    float captionRight = waveX - waveSlotHalf - 4;
    ArtKit::inkText(canvas, text, pieceOf(request.text, 1),
                    {captionLeft, rowY - 18, captionRight - captionLeft, 36}, 24);
}

void failPanel(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    standardPanel(canvas, request, text);
    float mid = canvas.width() * 0.5f;
    // Wave label places of the screen: beside the level label in simplified Chinese, under the
    // again button in English and a little left of it in traditional Chinese (button 200 wide).
    float waveX = request.language == "en"   ? mid + 120
                  : request.language == "tw" ? mid + 90
                                             : mid + 76;
    // The slot's centre sits 8 points right of the label place chosen above.
    resultLine(canvas, request, text, canvas.height() * 0.62f, waveX + 8);
}

void successPanel(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    standardPanel(canvas, request, text);
    float mid = canvas.width() * 0.5f;
    float h = canvas.height();
    // Star places relative to the panel's middle: x in steps of 60 points, y as a share of the
    // height, counted upwards. On a panel 400 high the first star lands at mid - 58.2, 136.8.
    const Vec2 stars[] = {{-0.97f, 0.158f}, {0.05f, 0.167f}, {1.056f, 0.157f}};
    for (const Vec2& star : stars) {
        Vec2 at{mid + star.x * 60, h * 0.5f - star.y * h};
        canvas.fill(Shape::star(at, 32, 15, 5), Colour::rgb(120, 80, 40, 120));
        canvas.stroke(Shape::star(at, 32, 15, 5), Colour::rgb(120, 80, 40, 200), 2);
    }
    canvas.fill(Shape::rect({mid - 150, h * 0.5f - 20, 300, 40}, 18),
                Colour::rgb(200, 160, 100, 110));
    // The same places as in failPanel except for "tw", which uses 80 here and 90 there.
    float waveX = request.language == "en"   ? mid + 120
                  : request.language == "tw" ? mid + 80
                                             : mid + 76;
    resultLine(canvas, request, text, h * 0.622f, waveX + 8);
}

void revivePanel(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    float w = canvas.width();
    // Calls framedPanel directly, since standardPanel would centre the ribbon.
    framedPanel(canvas, request, text, w * 0.34f, 220);
    IconArt::draw(canvas, "heart", {62, 130}, 70);
    ArtKit::inkText(canvas, text, request.text, {100, 80, w * 0.5f - 40, 120}, 22);
}

void allPassPanel(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    standardPanel(canvas, request, text);
    float mid = canvas.width() * 0.5f;
    IconArt::draw(canvas, "max", {mid, 128}, 110);
    for (float side : {-1.0f, 1.0f}) {
        canvas.fill(Shape::star({mid + side * 96, 120}, 20, 9, 5), ArtKit::kGold);
        canvas.stroke(Shape::star({mid + side * 96, 120}, 20, 9, 5), kInk, 1.5f);
    }
    ArtKit::inkText(canvas, text, request.text, {60, 180, canvas.width() - 120, 64}, 24);
}

void exchangePanel(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    float w = canvas.width();
    framedPanel(canvas, request, text, w * 0.5f - 90, 230);
    Vec2 centre{w * 0.5f, 152};
    // The glow fades to full transparency at the circle's own radius, so no rim shows around the
    // icon.
    canvas.fill(Shape::circle(centre, 64),
                Paint::radial(centre, 64, Colour{1, 1, 1, 0.7f}, Colour{1, 1, 1, 0}));
    IconArt::draw(canvas, request.icon, centre, 112);
    ArtKit::inkText(canvas, text, request.text, {50, 212, w - 100, 48}, 22);
}

// Takes the request and the text renderer only to fit the table's signature; neither caption nor
// text is drawn.
void messagePanel(Canvas& canvas, const FrameRequest&, TextRenderer&) {
    ArtKit::woodPanel(canvas, {0, 0, canvas.width(), canvas.height()});
    float mid = canvas.width() * 0.5f;
    canvas.fillOutlined(Shape::polygon({{mid, 6}, {mid + 16, 18}, {mid, 30}, {mid - 16, 18}}),
                        ArtKit::kGold, kInk, 2);
}

void settingPanel(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    standardPanel(canvas, request, text);
    float w = canvas.width();
    float h = canvas.height();
    float mid = w * 0.5f;
    // Rows and switch columns as the settings screen lays them out for the language.
    bool english = request.language == "en";
    // Music and sound, then fullscreen under the button that goes on; the first two rows leave
    // room on the right for their volume sliders.
    float rows[3] = {english ? 0.31f * h : 0.325f * h, english ? 0.435f * h : 0.45f * h, 0.84f * h};
    // Piece numbers of the row captions. Pieces 2 and 3 are the switch labels repeated in every
    // row, so the third row's caption comes after them as piece 4.
    const std::size_t captions[3] = {0, 1, 4};
    float onX = english ? mid - 25 : mid - 30;
    float offX = english ? mid + 90 : mid + 75;
    for (int row = 0; row < 3; ++row) {
        float y = rows[row];
        // Bands are 52 points tall and the first two rows lie 0.125 of the height apart, so on a
        // panel lower than 416 points these bands would overlap.
        canvas.fill(Shape::rect({40, y - 26, w - 80, 52}, 20), Colour::rgb(200, 160, 100, 110));
        // The caption's box ends at mid - 60, which keeps it clear of the first switch column at
        // mid - 30, or mid - 25 in English.
        ArtKit::inkText(canvas, text, pieceOf(request.text, captions[row]),
                        {44, y - 20, mid - 44 - 60, 40}, 26);
        ArtKit::inkText(canvas, text, pieceOf(request.text, 2), {onX + 26, y - 16, 52, 32}, 20);
        ArtKit::inkText(canvas, text, pieceOf(request.text, 3), {offX + 26, y - 16, 52, 32}, 20);
    }
}

// Unlike framedPanel, this draws the ribbon without checking for an empty caption, and 8 points
// higher.
void sharePanel(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    ArtKit::woodPanel(canvas, {0, 0, canvas.width(), canvas.height()});
    ArtKit::ribbon(canvas, text, request.caption, {canvas.width() * 0.5f, 32}, 220);
}

void promptPanel(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    float w = canvas.width();
    float h = canvas.height();
    standardPanel(canvas, request, text);
    Vec2 iconAt{118, h * 0.55f};
    canvas.fill(Shape::circle(iconAt, 70),
                Paint::radial(iconAt, 70, Colour{1, 1, 1, 0.7f}, Colour{1, 1, 1, 0}));
    IconArt::draw(canvas, request.icon, iconAt, 120);
    // The text starts at 200, just right of the glow, whose edge is at 118 + 70 = 188, and keeps
    // 40 points free at the right and the bottom.
    ArtKit::inkText(canvas, text, request.text, {200, 84, w - 240, h - 124}, 24);
}

// Built on the first call and shared by knows and paint, so a new panel needs only its function
// and one row here. "pausePanel" uses standardPanel as it is, having nothing beyond board and
// ribbon.
const ArtTable& arts() {
    static const ArtTable table{{
        {"pausePanel", standardPanel},
        {"failPanel", failPanel},
        {"successPanel", successPanel},
        {"revivePanel", revivePanel},
        {"allPassPanel", allPassPanel},
        {"exchangePanel", exchangePanel},
        {"messagePanel", messagePanel},
        {"settingPanel", settingPanel},
        {"sharePanel", sharePanel},
        {"promptPanel", promptPanel},
    }};
    return table;
}

}  // namespace

bool PanelArt::knows(const std::string& art) {
    return arts().knows(art);
}

bool PanelArt::paint(Canvas& canvas, const FrameRequest& request, TextRenderer& text) {
    return arts().paint(canvas, request, text);
}

}  // namespace assetgen
