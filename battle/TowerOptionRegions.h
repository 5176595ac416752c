#pragma once

#include <array>

#include "engine/core/Geometry.h"

// The screen areas near the edges where a ring menu would run off the screen or under the HUD,
// and the button layout each of them calls for. Both the build and the upgrade menu hold one.
class TowerOptionRegions {
public:
    enum class Region {
        TopLeftCorner,
        TopSlotLeft,
        TopRightCorner,
        TopSlotRight,
        BottomLeftCorner,
        BottomSlotLeft,
        BottomRightCorner,
        LeftEdge,
        RightEdge,
        TopBands,
        BottomBands,
        Default,
    };

    // Offsets of the buttons from the menu background's centre, in background widths and heights.
    struct Factors {
        double x = 0;
        double y = 0;
    };
    struct Layout {
        Factors arrow;
        Factors turret;
        Factors thunder;
        Factors venom;
        Factors upgrade;
        Factors sell;
    };

    static constexpr int kRectCount = 14;

    explicit TowerOptionRegions(engine::Size visibleSize = {});

    // The first region, in test order, whose rectangle (borders included) holds the point.
    Region regionAt(engine::Vec2 screenPoint) const;
    static const Layout& layoutFor(Region region);
    // The button's place for `factors` on a background of `backgroundSize`.
    static engine::Vec2 offsetFor(Factors factors, engine::Size backgroundSize);

private:
    bool inRect(int index, engine::Vec2 point) const;

    std::array<engine::Rect, kRectCount> rects_;
};
