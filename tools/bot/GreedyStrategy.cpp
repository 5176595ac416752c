/*
 * Puts building before upgrading: while a free spot reaches a path, the answer is a build or a
 * wait for gold.
 */
#include "tools/bot/GreedyStrategy.h"

#include "tools/bot/SpotChoice.h"

std::string GreedyStrategy::description() const {
    return "the cheapest tower on the free spot nearest a path's middle, then the cheapest "
           "upgrade";
}

BotMove GreedyStrategy::decide(const BattleView& view) const {
    const int kind = SpotChoice::cheapestOpenKind(view);
    const int spot = SpotChoice::nearestToPathMiddle(view, kind);
    // The price lookup relies on kind -1, when no kind is open, giving no spot here.
    if (spot >= 0) {
        return view.gold >= view.buildPrice[static_cast<std::size_t>(kind)]
                   ? BotMove::build(spot, kind)
                   : BotMove::none();
    }
    // Reached only when no spot qualifies.
    const int upgrade = SpotChoice::cheapestUpgrade(view);
    if (upgrade >= 0 && view.gold >= view.spots[static_cast<std::size_t>(upgrade)].upgradePrice) {
        return BotMove::upgrade(upgrade);
    }
    return BotMove::none();
}
