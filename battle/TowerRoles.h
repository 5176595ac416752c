#pragma once

#include <array>

#include "battle/TowerKind.h"
#include "util/Translation.h"

// A tower kind's part in a defence in a few words, and its name, by kind (TowerKind::Type).
// Kept apart from the figures so that the words can be tuned with the tower data; the words are
// the roles tip's own, so that the build menu and the tip name each kind's part alike.
struct TowerRoles {
    static constexpr std::array<Translation, 4> kRoles{{
        {.zh = "便宜的单体射击，能打蝙蝠",
         .tw = "便宜的單體射擊，能打蝙蝠",
         .en = "Cheap single shots, hits bats"},
        {.zh = "重炮专打皮厚的地面怪",
         .tw = "重砲專打皮厚的地面怪",
         .en = "Heavy shells for tough walkers"},
        {.zh = "魔法，幽灵也挡不住",
         .tw = "魔法，幽靈也擋不住",
         .en = "Magic that ghosts do not resist"},
        {.zh = "减速的毒液", .tw = "減速的毒液", .en = "Poison that slows"},
    }};
    static constexpr std::array<Translation, 4> kNames{{
        {.zh = "箭塔", .tw = "箭塔", .en = "Arrow"},
        {.zh = "炮塔", .tw = "炮塔", .en = "Turret"},
        {.zh = "雷塔", .tw = "雷塔", .en = "Thunder"},
        {.zh = "毒塔", .tw = "毒塔", .en = "Venom"},
    }};

    static const Translation& roleOf(int towerType) {
        return kRoles[static_cast<std::size_t>(TowerKind::isKnown(towerType) ? towerType : 0)];
    }
    static const Translation& nameOf(int towerType) {
        return kNames[static_cast<std::size_t>(TowerKind::isKnown(towerType) ? towerType : 0)];
    }
};
