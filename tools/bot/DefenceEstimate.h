#pragma once

#include <vector>

#include "tools/bot/BattleView.h"

// How well a set of towers meets the monsters of some waves, from what a player can read: for
// each group of monsters coming, how many times over the towers that can hurt them would take
// their hit points while the group walks through their reach, one monster after another
// (venom slowing them stretches that time; not every shot counts).
class DefenceEstimate {
public:
    struct Tower {
        int spot = -1;
        int kind = -1;
        int grade = 1;
    };

    // The groups of waves `firstWave` to `lastWave` (1-based, clipped to the level's).
    DefenceEstimate(const BattleView& view, int firstWave, int lastWave);

    static std::vector<Tower> standing(const BattleView& view);

    // Per group, in the order of the waves: the damage the towers would deal it over its hit
    // points.
    std::vector<double> ratios(const std::vector<Tower>& towers) const;
    // The groups' worth at stake (their count times the life each would take), capped at
    // `target` times over: what a move adds to it is what the move is worth.
    double score(const std::vector<Tower>& towers, double target) const;
    double weakestRatio(const std::vector<Tower>& towers) const;
    bool empty() const { return groups_.empty(); }

private:
    double pathCover(const Tower& tower, int path) const;
    double damageToGroup(const std::vector<Tower>& towers,
                         const BattleView::MonsterGroup& group) const;
    double dealtWhileEntering(const std::vector<Tower>& towers,
                              const BattleView::MonsterGroup& group) const;

    const BattleView& view_;
    std::vector<BattleView::MonsterGroup> groups_;
    std::vector<std::vector<engine::Vec2>> samples_;
};
