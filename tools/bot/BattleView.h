#pragma once

#include <array>
#include <vector>

#include "engine/core/Geometry.h"

// What a strategy sees of a battle, as a player sees it on the screen: the gold in hand, the
// building spots with what stands on them, the prices and figures the build and upgrade menus
// show, the monsters' paths drawn on the map, the monsters walking them with their health bars,
// the skills' charges on the HUD, and the level's waves as the wave panel and the level tips
// tell them (kinds, counts, hit points, speeds and which towers each kind ignores). Map
// coordinates throughout.
struct BattleView {
    static constexpr int kKinds = 4;

    enum Skill { kIce = 0, kBomb = 1, kBigBomb = 2 };
    static constexpr int kSkills = 3;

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

    // One grade of a tower kind, as its menu card reads.
    struct Grade {
        // What the grade costs from the one below (the first grade: from nothing).
        int price = 0;
        int range = 0;
        int attack = 0;
        int fireIntervalMs = 0;
        // A slowed monster walks at this percent of its speed; 0: no slowing.
        int slowPercent = 0;
        int slowMs = 0;
    };

    // Monsters of one kind in a wave.
    struct MonsterGroup {
        int monsterId = 0;
        int count = 0;
        int hitPoints = 0;
        int speed = 0;
        int lifeCost = 0;
        // 1 or 2: the path they walk.
        int path = 1;
        std::array<bool, kKinds> hurtBy{};
    };

    struct Wave {
        std::vector<MonsterGroup> groups;
    };

    struct Monster {
        engine::Vec2 position;
        int hitPoints = 0;
        int maxHitPoints = 0;
        int lifeCost = 0;
        // The share of its path still ahead of it, 1 at the entry and 0 at the base.
        float pathLeft = 1;
        std::array<bool, kKinds> hurtBy{};
    };

    int gold = 0;
    int life = 0;
    int maxLife = 0;
    // First-grade price and fire range of each tower kind, and whether the build menu offers it.
    std::array<int, kKinds> buildPrice{};
    std::array<int, kKinds> fireRange{};
    std::array<bool, kKinds> kindOpen{};
    // Every grade this level allows, the first at index 0.
    std::array<std::vector<Grade>, kKinds> grades{};
    std::vector<Spot> spots;
    std::vector<std::vector<engine::Vec2>> paths;

    // The wave on the HUD's plate: 0 before the first, then 1 to the level's count.
    int wave = 0;
    std::vector<Wave> waves;
    std::vector<Monster> monsters;
    std::array<int, kSkills> skillCharges{};
    // A skill is at work (the ice holds, a bomb is aimed or exploding), so none can start.
    bool skillBusy = false;
    int bombRange = 0;
};
