/*
 * Adds each positive hit to its tower kind's count or the bombs'.
 */
#include "battle/DamageTally.h"

void DamageTally::add(int source, int hitPoints) {
    if (hitPoints <= 0) {
        return;
    }
    const int place = TowerKind::isKnown(source) ? source : kSkillPlace;
    dealt_[static_cast<std::size_t>(place)] += hitPoints;
}
