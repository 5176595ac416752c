#pragma once

#include "tools/bot/Strategy.h"

// Towers of two kinds in turn (the kind with fewer towers next, the first on a tie), each on
// the free spots that reach much of the paths, best first; then the cheapest upgrade. Where one
// kind is locked, the other alone.
class MixedStrategy : public Strategy {
public:
    MixedStrategy(int firstKind, int secondKind) : first_(firstKind), second_(secondKind) {}

    // "arrow+turret", the kinds in the order given.
    std::string name() const override;
    std::string description() const override;
    BotMove decide(const BattleView& view) const override;

private:
    int nextKind(const BattleView& view) const;

    int first_;
    int second_;
};
