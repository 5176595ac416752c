#pragma once

#include "tools/bot/Strategy.h"

// Few towers at high grades: saves for the cheapest upgrade while any tower can go higher, and
// only then builds the cheapest tower on the free spot that reaches most of the paths.
class UpgradeFirstStrategy : public Strategy {
public:
    std::string name() const override { return "upgrade-first"; }
    std::string description() const override;
    BotMove decide(const BattleView& view) const override;
};
