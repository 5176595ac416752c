#pragma once

#include <cstdint>

#include "tools/bot/Strategy.h"

// A new player: the cheapest kind first, then kinds and spots drawn at random (any free spot
// that reaches a path at all), saving up for the kind drawn; once no such spot is free, a
// random tower upgraded. Never a skill. The draws depend on the seed and on how many towers and
// grades stand, so a seed plays the same battle every time.
class NoviceStrategy : public Strategy {
public:
    explicit NoviceStrategy(int seed) : seed_(seed) {}

    // "novice-" and the seed.
    std::string name() const override;
    std::string description() const override;
    BotMove decide(const BattleView& view) const override;

private:
    std::uint64_t drawSeed(const BattleView& view) const;

    int seed_;
};
