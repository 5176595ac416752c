#pragma once

#include <array>

#include "battle/TowerKind.h"

// The hit points taken from monsters, by what took them: one count per tower kind and one for
// the bombs. Overkill is not counted, so the counts add up to the hit points the monsters lost.
class DamageTally {
public:
    static constexpr int kSources = TowerKind::kCount + 1;
    // The place of the bombs' count, after the tower kinds'.
    static constexpr int kSkillPlace = TowerKind::kCount;

    // A source that is not a known tower kind counts as a bomb.
    void add(int source, int hitPoints);
    long dealtBy(int place) const { return dealt_[static_cast<std::size_t>(place)]; }
    const std::array<long, kSources>& all() const { return dealt_; }

private:
    std::array<long, kSources> dealt_{};
};
