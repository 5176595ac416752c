#pragma once

#include <string>
#include <vector>

#include "storage/MonsterInfo.h"

class MonsterBase;

// What a tap on a monster tells: its name, hit points now and full, speed, reward and the
// tower kinds it resists (those that cannot attack it at all).
class MonsterCard {
public:
    // TowerKind types, in kind order.
    static std::vector<int> resistedTowerKinds(const MonsterInfo& monster);
    static std::string textFor(const MonsterBase& monster, const std::string& language);
};
