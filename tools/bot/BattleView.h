#pragma once

#include <array>
#include <vector>

#include "engine/core/Geometry.h"

// What a strategy sees of a battle, as a player sees it on the screen: the gold in hand, the
// building spots with what stands on them, the prices and reach the build menu shows, and the
// monsters' paths drawn on the map (map coordinates).
struct BattleView {
    static constexpr int kKinds = 4;

    struct Spot {
        engine::Rect rect;
        // -1 while the spot is free.
        int towerType = -1;
        int grade = 0;
        // The price of the next grade; 0 when the tower cannot go higher.
        int upgradePrice = 0;

        bool isFree() const { return towerType < 0; }
        engine::Vec2 centre() const { return {rect.getMidX(), rect.getMidY()}; }
    };

    int gold = 0;
    int life = 0;
    int maxLife = 0;
    // First-grade price and fire range of each tower kind, and whether the build menu offers it.
    std::array<int, kKinds> buildPrice{};
    std::array<int, kKinds> fireRange{};
    std::array<bool, kKinds> kindOpen{};
    std::vector<Spot> spots;
    std::vector<std::vector<engine::Vec2>> paths;
};
