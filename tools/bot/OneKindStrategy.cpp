/*
 * Plays a single tower kind by leaving spot and upgrade choices to SpotChoice, and supplies the
 * kind names that other strategies and reports print.
 */
#include "tools/bot/OneKindStrategy.h"

#include "battle/TowerKind.h"
#include "tools/bot/SpotChoice.h"

// Returns string literals, so callers may keep the pointer; an unlisted kind gets "unknown" rather
// than null.
const char* OneKindStrategy::kindName(int towerType) {
    switch (towerType) {
        case TowerKind::kArrow:
            return "arrow";
        case TowerKind::kTurret:
            return "turret";
        case TowerKind::kThunder:
            return "thunder";
        case TowerKind::kVenom:
            return "venom";
        default:
            return "unknown";
    }
}

std::string OneKindStrategy::name() const {
    return std::string(kindName(towerType_)) + "-only";
}

std::string OneKindStrategy::description() const {
    return std::string(kindName(towerType_)) +
           " towers only, on the spots that reach most of the paths, then the cheapest upgrade";
}

BotMove OneKindStrategy::decide(const BattleView& view) const {
    // The range check guards the index into kindOpen, so the order matters.
    if (!TowerKind::isKnown(towerType_) || !view.kindOpen[static_cast<std::size_t>(towerType_)]) {
        return BotMove::none();
    }
    return SpotChoice::buildElseUpgrade(view, towerType_);
}
