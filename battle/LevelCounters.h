#pragma once

#include "battle/BattleTally.h"

// The level's running numbers: gold, life and wave. The HUD keeps and shows them; the battle
// reads them through GameManager and changes them only by event.
class LevelCounters {
public:
    virtual int getCurrMoney() const = 0;
    virtual int getCurrLife() const = 0;
    virtual int getMaxLife() const = 0;
    virtual int getCurrBatch() const = 0;
    virtual int getMaxBatch() const = 0;
    // The battle so far: kills, gold, life lost, time.
    virtual BattleTally getBattleTally() const = 0;

protected:
    ~LevelCounters() = default;
};
