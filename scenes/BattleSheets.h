#pragma once

#include <array>

// The sheets every battle is drawn from, in loading order: the loading scene loads them before
// the battle, and the battle scene removes them when it is left. Each names its own texture.
namespace BattleSheets {

inline constexpr std::array<const char*, 16> kPaths = {
    "themes/monster/monster.plist",     "themes/tower/tower_arrow.plist",
    "themes/tower/tower_thunder.plist", "themes/tower/tower_turret.plist",
    "themes/tower/tower_venom.plist",   "themes/bullet/bullet.plist",
    "themes/bullet/bullet2.plist",      "themes/home/home_skill_1.plist",
    "themes/home/home_skill_2.plist",   "themes/home/home_skill_3.plist",
    "themes/home/home_skill_4.plist",   "themes/home/home_skill_5.plist",
    "themes/home/home_skill_6.plist",   "themes/home/home_skill_7.plist",
    "themes/home/home_1.plist",         "themes/home/home_2.plist",
};

}  // namespace BattleSheets
