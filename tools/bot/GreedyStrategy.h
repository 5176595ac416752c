#pragma once

#include "tools/bot/Strategy.h"

// Spends as soon as it can: the cheapest tower on the free spot nearest a path's middle (of the
// spots that reach a path), and once no such spot is left, the cheapest upgrade.
class GreedyStrategy : public Strategy {
public:
    std::string name() const override { return "greedy"; }
    std::string description() const override;
    BotMove decide(const BattleView& view) const override;
};
