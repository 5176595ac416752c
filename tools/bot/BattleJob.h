#pragma once

#include <string>

// One battle to play: a level of the first page under a named strategy.
struct BattleJob {
    int level = 0;
    std::string strategy;
    bool operator==(const BattleJob&) const = default;
};
