/*
 * Scores tower spots by how many sample points along the paths a tower there could hit, and turns
 * the scores into a build or upgrade move. Reach lists run parallel to view.spots, so an index
 * found in one is valid in the other and can go straight into a BotMove. Nothing is kept between
 * calls: each one works from the view it is given.
 */
#include "tools/bot/SpotChoice.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "battle/TowerKind.h"
#include "tools/bot/PathGeometry.h"

namespace {

// Indexes fireRange without a check, so callers must first rule out unknown kinds with
// TowerKind::isKnown.
std::vector<int> reachOfSpots(const BattleView& view, int towerType) {
    return SpotChoice::reachOf(
        view, static_cast<float>(view.fireRange[static_cast<std::size_t>(towerType)]));
}

std::vector<int> reachFrom(const BattleView& view, float range,
                           const std::vector<engine::Vec2>& samples) {
    std::vector<int> reach;
    reach.reserve(view.spots.size());
    for (const BattleView::Spot& spot : view.spots) {
        reach.push_back(PathGeometry::reach(spot.centre(), range, samples));
    }
    return reach;
}

}  // namespace

std::vector<int> SpotChoice::reachOf(const BattleView& view, float range) {
    return reachFrom(view, range, PathGeometry::samples(view.paths));
}

std::vector<std::vector<int>> SpotChoice::reachPerPath(const BattleView& view, float range) {
    std::vector<std::vector<int>> reach;
    for (const auto& path : view.paths) {
        // Sampling one path at a time keeps the counts apart, and the outer index follows
        // view.paths.
        reach.push_back(reachFrom(view, range, PathGeometry::samples({path})));
    }
    return reach;
}

BotMove SpotChoice::buildElseUpgrade(const BattleView& view, int towerType) {
    const std::vector<int> spots = goodFreeSpots(view, towerType);
    // An unknown kind also gives an empty list, so buildPrice is not indexed with it and the
    // choice falls through to upgrades.
    if (!spots.empty()) {
        return view.gold >= view.buildPrice[static_cast<std::size_t>(towerType)]
                   ? BotMove::build(spots.front(), towerType)
                   : BotMove::none();
    }
    const int upgrade = cheapestUpgrade(view);
    // When the cheapest upgrade is too dear, so are the others, so one price check is enough.
    if (upgrade >= 0 && view.gold >= view.spots[static_cast<std::size_t>(upgrade)].upgradePrice) {
        return BotMove::upgrade(upgrade);
    }
    return BotMove::none();
}

int SpotChoice::cheapestOpenKind(const BattleView& view) {
    int cheapest = -1;
    for (int kind = 0; kind < BattleView::kKinds; ++kind) {
        const auto index = static_cast<std::size_t>(kind);
        // A price of zero or less rules a kind out even when it is open; otherwise it would win as
        // the cheapest.
        if (!view.kindOpen[index] || view.buildPrice[index] <= 0) {
            continue;
        }
        if (cheapest < 0 ||
            view.buildPrice[index] < view.buildPrice[static_cast<std::size_t>(cheapest)]) {
            cheapest = kind;
        }
    }
    return cheapest;
}

int SpotChoice::nearestToPathMiddle(const BattleView& view, int towerType) {
    if (!TowerKind::isKnown(towerType)) {
        return -1;
    }
    std::vector<engine::Vec2> middles;
    for (const auto& path : view.paths) {
        // An empty path has no middle to measure from.
        if (!path.empty()) {
            middles.push_back(PathGeometry::middleOf(path));
        }
    }
    const std::vector<int> reach = reachOfSpots(view, towerType);
    int nearest = -1;
    float nearestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < view.spots.size(); ++i) {
        if (!view.spots[i].isFree() || reach[i] == 0) {
            continue;
        }
        for (const engine::Vec2& middle : middles) {
            const float distance = view.spots[i].centre().distance(middle);
            // The strict comparison leaves the earlier spot in place when distances are equal.
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = static_cast<int>(i);
            }
        }
    }
    return nearest;
}

std::vector<int> SpotChoice::goodFreeSpots(const BattleView& view, int towerType) {
    if (!TowerKind::isKnown(towerType)) {
        return {};
    }
    const std::vector<int> reach = reachOfSpots(view, towerType);
    const int best = reach.empty() ? 0 : *std::max_element(reach.begin(), reach.end());
    std::vector<int> spots;
    for (std::size_t i = 0; i < view.spots.size(); ++i) {
        // Two thirds is tested in whole numbers: with a best of 10, a reach of 7 passes (21 >= 20)
        // and 6 fails (18 < 20). The test for reach above 0 matters when best is 0, as 0 >= 0
        // would let every free spot through.
        if (view.spots[i].isFree() && reach[i] > 0 && 3 * reach[i] >= 2 * best) {
            spots.push_back(static_cast<int>(i));
        }
    }
    // Stability is what keeps equal reaches in spot order.
    std::stable_sort(spots.begin(), spots.end(), [&reach](int a, int b) {
        return reach[static_cast<std::size_t>(a)] > reach[static_cast<std::size_t>(b)];
    });
    return spots;
}

int SpotChoice::cheapestUpgrade(const BattleView& view) {
    int cheapest = -1;
    for (std::size_t i = 0; i < view.spots.size(); ++i) {
        const BattleView::Spot& spot = view.spots[i];
        if (spot.isFree() || spot.upgradePrice <= 0) {
            continue;
        }
        if (cheapest < 0 ||
            spot.upgradePrice < view.spots[static_cast<std::size_t>(cheapest)].upgradePrice) {
            cheapest = static_cast<int>(i);
        }
    }
    return cheapest;
}
