#pragma once

#include <vector>

#include "tools/bot/BattleView.h"
#include "tools/bot/BotMove.h"

// The choices of spots, kinds and upgrades the strategies share.
class SpotChoice {
public:
    // How many of the paths' sample points each spot reaches with a fire range of `range`.
    static std::vector<int> reachOf(const BattleView& view, float range);
    // The same, per path: [path][spot].
    static std::vector<std::vector<int>> reachPerPath(const BattleView& view, float range);
    // The open kind with the lowest first-grade price (the lower kind on a tie); -1 if none.
    static int cheapestOpenKind(const BattleView& view);
    // The free spot, among those from which a first-grade tower of `towerType` reaches a path,
    // nearest the middle of a path; -1 if there is none.
    static int nearestToPathMiddle(const BattleView& view, int towerType);
    // The free spots from which a first-grade tower of `towerType` reaches at least two thirds
    // as much of the paths as from the best spot, taken or free; best first, then in spot order.
    static std::vector<int> goodFreeSpots(const BattleView& view, int towerType);
    // The spot of the tower whose next grade costs least (the first such spot on a tie); -1 if
    // no tower can go higher.
    static int cheapestUpgrade(const BattleView& view);
    // The build of `towerType` on its best free spot when the gold allows, nothing while saving
    // up for it; else the cheapest upgrade the gold allows.
    static BotMove buildElseUpgrade(const BattleView& view, int towerType);
};
