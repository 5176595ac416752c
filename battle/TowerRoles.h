#pragma once

#include <array>

#include "battle/TowerKind.h"
#include "util/Translation.h"

// A tower kind's part in a defence in a few words, and its name, by kind (TowerKind::Type).
// Kept apart from the figures so that the words can be tuned with the tower data.
struct TowerRoles {
    static constexpr std::array<Translation, 4> kRoles{{
        {.zh = "射得快，对付成群的小怪",
         .tw = "射得快，對付成群的小怪",
         .en = "Fast shots for swarms"},
        {.zh = "重炮，单发伤害高", .tw = "重炮，單發傷害高", .en = "Heavy single hits"},
        {.zh = "闪电，连续打击", .tw = "閃電，連續打擊", .en = "Steady beam damage"},
        {.zh = "毒液，减慢怪物", .tw = "毒液，減慢怪物", .en = "Slows monsters down"},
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
