#pragma once

#include <vector>

#include "tools/bot/DefenceEstimate.h"
#include "tools/bot/Strategy.h"

// The reference player. It reads the wave on the plate and the one after it (kinds, counts, hit
// points, speeds, the towers each kind ignores) and builds or upgrades, of every move the gold
// allows, the one that adds most to the defence against them per gold (a kind only counts
// against the monsters it can hurt, on the spots reaching most of their path); once the towers
// would take every coming monster well over, it keeps its gold for the waves after. With skills,
// it spends the charges a new player holds on monsters about to break through: the bomb on one,
// the ice on a few, the big bomb on many.
class AdaptiveStrategy : public Strategy {
public:
    explicit AdaptiveStrategy(bool useSkills) : useSkills_(useSkills) {}

    std::string name() const override;
    std::string description() const override;
    BotMove decide(const BattleView& view) const override;
    // Every coming monster taken this many times over is enough.
    static constexpr double kEnough = 1.5;

private:
    BotMove skillMove(const BattleView& view) const;
    BotMove towerMove(const BattleView& view) const;

    bool useSkills_;
};
