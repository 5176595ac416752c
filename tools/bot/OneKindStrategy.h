#pragma once

#include "tools/bot/Strategy.h"

// Towers of one kind only: on the free spots that reach much of the paths, best first, saving
// up while there are any; then the cheapest upgrade. Builds nothing where the kind is locked.
class OneKindStrategy : public Strategy {
public:
    explicit OneKindStrategy(int towerType) : towerType_(towerType) {}

    std::string name() const override;
    std::string description() const override;
    BotMove decide(const BattleView& view) const override;

    // "arrow", "turret", "thunder" or "venom".
    static const char* kindName(int towerType);

private:
    int towerType_;
};
