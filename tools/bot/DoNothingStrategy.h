#pragma once

#include "tools/bot/Strategy.h"

// Lets every monster through: the yardstick that every level must beat.
class DoNothingStrategy : public Strategy {
public:
    std::string name() const override { return "do-nothing"; }
    std::string description() const override { return "builds nothing"; }
    BotMove decide(const BattleView& /*view*/) const override { return BotMove::none(); }
};
