#include "battle/MonsterManager.h"

#include <algorithm>

#include "battle/GameEvents.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterLayer.h"
#include "engine/base/Director.h"

MonsterManager::MonsterManager() = default;
MonsterManager::~MonsterManager() = default;

void MonsterManager::addMonster(MonsterBase* monster) {
    if (!monster) {
        return;
    }
    monsters_.emplace_back(monster);
    if (monsterLayer_) {
        monsterLayer_->addChild(monster, 0);
    }
}

void MonsterManager::removeMonster(MonsterBase* monster) {
    auto found = std::find(monsters_.begin(), monsters_.end(), monster);
    if (found == monsters_.end()) {
        return;
    }
    // Released after the list is consistent again: the last reference may end the monster.
    engine::RefPtr<MonsterBase> leaving = std::move(*found);
    monsters_.erase(found);
}

void MonsterManager::clearManager() {
    std::vector<engine::RefPtr<MonsterBase>> leaving;
    leaving.swap(monsters_);
}

bool MonsterManager::checkGameEnd() {
    if (!isOpenCheckGameEnd_ || !monsters_.empty()) {
        return false;
    }
    // Closed before the report goes out, so whatever the report starts cannot report again.
    isOpenCheckGameEnd_ = false;
    GameEvents::send(GameEvents::GameStatusChange{GameEvents::GameStatus::AllWavesCleared});
    return true;
}
