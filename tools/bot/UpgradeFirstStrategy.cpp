/*
 * Puts upgrading before building: any tower that can still rise holds back new ones, even when a
 * build would be affordable now.
 */
#include "tools/bot/UpgradeFirstStrategy.h"

#include <vector>

#include "tools/bot/SpotChoice.h"

std::string UpgradeFirstStrategy::description() const {
    return "every tower to its top grade before the next one, the cheapest kind on the spot "
           "that reaches most of the paths";
}

BotMove UpgradeFirstStrategy::decide(const BattleView& view) const {
    const int upgrade = SpotChoice::cheapestUpgrade(view);
    if (upgrade >= 0) {
        // Returning here without enough gold is what makes it save.
        return view.gold >= view.spots[static_cast<std::size_t>(upgrade)].upgradePrice
                   ? BotMove::upgrade(upgrade)
                   : BotMove::none();
    }
    const int kind = SpotChoice::cheapestOpenKind(view);
    const std::vector<int> spots = SpotChoice::goodFreeSpots(view, kind);
    // The spot check comes first: without an open kind, kind is -1 and must not index the prices.
    if (!spots.empty() && view.gold >= view.buildPrice[static_cast<std::size_t>(kind)]) {
        return BotMove::build(spots.front(), kind);
    }
    return BotMove::none();
}
