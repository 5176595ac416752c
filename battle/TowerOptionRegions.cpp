/*
 * Decides how a ring menu arranges its buttons from where it stands on the screen. The constructor
 * turns the visible size into rectangles along the edges, regionAt picks the first one that holds
 * a point, layoutFor gives that region's table of factors, and offsetFor scales a pair of factors
 * to the background picture. Some rectangles overlap or share borders, so the order of the tests
 * is part of the result. Top areas are measured down from the height, as y grows upwards.
 */
#include "battle/TowerOptionRegions.h"

namespace {

// Indexes into rects_. A new entry needs a larger kRectCount, a rectangle in the constructor and a
// row in kTests.
enum RectIndex {
    kTopLeftCorner,
    kTopSlotLeft,
    kTopRightCorner,
    kTopSlotRight,
    kTopLeftBand,
    kTopMiddle,
    kTopRightBand,
    kBottomLeftCorner,
    kBottomSlotLeft,
    kBottomRightCorner,
    kBottomLeftBand,
    kBottomMiddle,
    kLeftEdge,
    kRightEdge,
};

using Region = TowerOptionRegions::Region;
using Layout = TowerOptionRegions::Layout;

// Arrow, turret, thunder, venom, upgrade, sell.
constexpr Layout kTopLeftCornerLayout{{-0.08, -0.44}, {0.36, 0.2}, {0.2, -0.35},
                                      {0.44, -0.11},  {0.44, 0},   {0, -0.44}};
// No y factor is above zero here, so no button is centred higher than the menu itself.
constexpr Layout kTopSlotLeftLayout{{-0.44, -0.3}, {0.44, -0.1}, {-0.1, -0.36},
                                    {0.2, -0.36},  {0.44, 0},    {0, -0.44}};
constexpr Layout kTopRightCornerLayout{{-0.5, 0.16},  {0.08, -0.44}, {-0.44, -0.13},
                                       {-0.2, -0.35}, {-0.44, 0},    {0, -0.44}};
constexpr Layout kTopSlotRightLayout{{-0.44, -0.1}, {0.44, -0.3}, {-0.2, -0.36},
                                     {0.1, -0.36},  {-0.44, 0},   {0, -0.44}};
// All y factors are zero or more, and sell moves from below the centre to its right.
constexpr Layout kBottomLeftCornerLayout{{-0.08, 0.5}, {0.2, 0.46}, {0.46, 0.3},
                                         {0.44, 0},    {0, 0.44},   {0.44, 0}};
constexpr Layout kBottomSlotLeftLayout{{-0.2, 0.44}, {0.08, 0.44}, {0.44, 0.01},
                                       {0.35, 0.3},  {0, 0.44},    {0.44, 0}};
constexpr Layout kBottomRightCornerLayout{{-0.2, 0.46}, {0.08, 0.5}, {-0.46, 0.3},
                                          {-0.44, 0},   {0, 0.44},   {-0.44, 0}};
constexpr Layout kLeftEdgeLayout{{0, 0.44},     {0.36, 0.22}, {0, -0.44},
                                 {0.36, -0.22}, {0.44, 0},    {0, -0.44}};
// The left edge mirrored, with arrow and turret trading places, and thunder and venom too, so
// arrow stays left of turret and thunder left of venom.
constexpr Layout kRightEdgeLayout{{-0.36, 0.22}, {0, 0.44},  {-0.36, -0.22},
                                  {0, -0.44},    {-0.44, 0}, {0, -0.44}};
// The buttons fan out sideways and downwards; the bottom bands turn the same fan upwards.
constexpr Layout kTopBandsLayout{{-0.44, 0},    {0.44, 0},  {-0.22, -0.36},
                                 {0.22, -0.36}, {0, -0.44}, {0.44, 0}};
constexpr Layout kBottomBandsLayout{{-0.22, 0.36}, {0.22, 0.36}, {-0.44, 0},
                                    {0.44, 0},     {0, 0.44},    {0.44, 0}};
// One build button on each diagonal, upgrade straight above and sell straight below, the same
// places the upgrade menu starts with.
constexpr Layout kDefaultLayout{{-0.3, 0.3}, {0.3, 0.3}, {-0.3, -0.3},
                                {0.3, -0.3}, {0, 0.44},  {0, -0.44}};

}  // namespace

// Presumes a screen wider than 688 and taller than 348; on a smaller one the top middle or the
// left edge gets a negative size.
TowerOptionRegions::TowerOptionRegions(engine::Size visibleSize) {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    rects_[kTopLeftCorner] = {0, h - 174, 92, 174};
    rects_[kTopSlotLeft] = {260, h - 90, 84, 90};
    rects_[kTopRightCorner] = {w - 92, h - 174, 92, 174};
    rects_[kTopSlotRight] = {w - 344, h - 90, 92, 90};
    // Spans x 92 to 344 and so encloses the top left slot.
    rects_[kTopLeftBand] = {92, h - 174, 252, 174};
    rects_[kTopMiddle] = {344, h - 90, w - 688, 90};
    rects_[kTopRightBand] = {w - 344, h - 174, 252, 174};
    rects_[kBottomLeftCorner] = {0, 0, 92, 174};
    rects_[kBottomSlotLeft] = {260, 0, 84, 90};
    // This corner is 90 high where the others are 174, so the right edge starts at 90 instead of
    // 174.
    rects_[kBottomRightCorner] = {w - 92, 0, 92, 90};
    rects_[kBottomLeftBand] = {92, 0, 252, 174};
    // Runs from x 344 to w - 92, right up to the corner, since the bottom has no right-hand band.
    rects_[kBottomMiddle] = {344, 0, w - 436, 90};
    rects_[kLeftEdge] = {0, 174, 92, h - 348};
    rects_[kRightEdge] = {w - 92, 90, 92, h - 264};
}

bool TowerOptionRegions::inRect(int index, engine::Vec2 point) const {
    return rects_[static_cast<std::size_t>(index)].containsPoint(point);
}

TowerOptionRegions::Region TowerOptionRegions::regionAt(engine::Vec2 screenPoint) const {
    struct Test {
        int rect;
        Region region;
    };
    // Corners and slots stand before the bands that enclose or touch them. On a 1136 by 640
    // screen, (300, 600) lies in both the top left slot and its band and gets TopSlotLeft, while
    // (300, 500) is below the slot's border at 550 and gets TopBands.
    static constexpr Test kTests[] = {
        {kTopLeftCorner, Region::TopLeftCorner},
        {kTopSlotLeft, Region::TopSlotLeft},
        {kTopRightCorner, Region::TopRightCorner},
        {kTopSlotRight, Region::TopSlotRight},
        {kBottomLeftCorner, Region::BottomLeftCorner},
        {kBottomSlotLeft, Region::BottomSlotLeft},
        {kBottomRightCorner, Region::BottomRightCorner},
        {kLeftEdge, Region::LeftEdge},
        {kRightEdge, Region::RightEdge},
        {kTopLeftBand, Region::TopBands},
        {kTopMiddle, Region::TopBands},
        {kTopRightBand, Region::TopBands},
        {kBottomLeftBand, Region::BottomBands},
        {kBottomMiddle, Region::BottomBands},
    };
    for (const Test& test : kTests) {
        if (inRect(test.rect, screenPoint)) {
            return test.region;
        }
    }
    return Region::Default;
}

// The reference is to a file-level constant, so callers may hold on to it.
const TowerOptionRegions::Layout& TowerOptionRegions::layoutFor(Region region) {
    switch (region) {
        case Region::TopLeftCorner:
            return kTopLeftCornerLayout;
        case Region::TopSlotLeft:
            return kTopSlotLeftLayout;
        case Region::TopRightCorner:
            return kTopRightCornerLayout;
        case Region::TopSlotRight:
            return kTopSlotRightLayout;
        case Region::BottomLeftCorner:
            return kBottomLeftCornerLayout;
        case Region::BottomSlotLeft:
            return kBottomSlotLeftLayout;
        case Region::BottomRightCorner:
            return kBottomRightCornerLayout;
        case Region::LeftEdge:
            return kLeftEdgeLayout;
        case Region::RightEdge:
            return kRightEdgeLayout;
        case Region::TopBands:
            return kTopBandsLayout;
        case Region::BottomBands:
            return kBottomBandsLayout;
        case Region::Default:
            break;
    }
    return kDefaultLayout;
}

// Factors of 0.44 and -0.11 on a 200 by 200 background give (88, -22).
engine::Vec2 TowerOptionRegions::offsetFor(Factors factors, engine::Size backgroundSize) {
    return {static_cast<float>(factors.x * static_cast<double>(backgroundSize.width)),
            static_cast<float>(factors.y * static_cast<double>(backgroundSize.height))};
}
