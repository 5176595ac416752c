#pragma once

#include <string>

#include "tools/bot/BattleView.h"
#include "tools/bot/BotMove.h"

// A way of playing a battle: from what is on the screen, the next move. Strategies hold no
// state of their own beyond how they were made (a seed, a pair of kinds), so the same view
// always gets the same move.
class Strategy {
public:
    virtual ~Strategy() = default;
    // One word, as the command line and the report name it.
    virtual std::string name() const = 0;
    virtual std::string description() const = 0;
    virtual BotMove decide(const BattleView& view) const = 0;
};
