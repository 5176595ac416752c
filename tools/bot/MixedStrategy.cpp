/*
 * Alternates two tower kinds without storing whose turn it is: decide() has nextKind() compare the
 * towers standing in the view, then hands the kind to SpotChoice, which picks the move.
 */
#include "tools/bot/MixedStrategy.h"

#include "battle/TowerKind.h"
#include "tools/bot/OneKindStrategy.h"
#include "tools/bot/SpotChoice.h"

namespace {

bool isOpen(const BattleView& view, int kind) {
    // isKnown() must come first, because it keeps an unknown kind from indexing kindOpen.
    return TowerKind::isKnown(kind) && view.kindOpen[static_cast<std::size_t>(kind)];
}

int towersOf(const BattleView& view, int kind) {
    int count = 0;
    for (const BattleView::Spot& spot : view.spots) {
        count += spot.towerType == kind ? 1 : 0;
    }
    return count;
}

}  // namespace

std::string MixedStrategy::name() const {
    return std::string(OneKindStrategy::kindName(first_)) + "+" +
           OneKindStrategy::kindName(second_);
}

std::string MixedStrategy::description() const {
    return std::string(OneKindStrategy::kindName(first_)) + " and " +
           OneKindStrategy::kindName(second_) +
           " towers in turn, on the spots that reach most of the paths, then the cheapest upgrade";
}

int MixedStrategy::nextKind(const BattleView& view) const {
    if (!isOpen(view, first_)) {
        return isOpen(view, second_) ? second_ : -1;
    }
    if (!isOpen(view, second_)) {
        return first_;
    }
    // With 2 towers of first_ and 1 of second_ the second is next; at 2 and 2 the strict
    // comparison gives first_.
    return towersOf(view, second_) < towersOf(view, first_) ? second_ : first_;
}

BotMove MixedStrategy::decide(const BattleView& view) const {
    const int kind = nextKind(view);
    return kind < 0 ? BotMove::none() : SpotChoice::buildElseUpgrade(view, kind);
}
