/*
 * Keeps counted references to the battle's towers and puts each added one on the linked layer, if
 * there is one.
 */
#include "battle/TowerManager.h"

#include <algorithm>

#include "battle/TowerBase.h"
#include "battle/TowerLayer.h"

TowerManager::TowerManager() = default;

TowerManager::~TowerManager() {
    clearManager();
}

void TowerManager::addTower(TowerBase* tower) {
    if (!tower) {
        return;
    }
    towers_.emplace_back(tower);
    if (towerLayer_) {
        towerLayer_->addChild(tower);
    }
}

void TowerManager::removeTower(TowerBase* tower) {
    const auto found = std::find(towers_.begin(), towers_.end(), tower);
    if (found == towers_.end()) {
        return;
    }
    // This reference outlasts the erase, so the tower cannot be destroyed while the vector is
    // changing.
    const engine::RefPtr<TowerBase> leaving = *found;
    towers_.erase(found);
}

void TowerManager::clearManager() {
    // The references are dropped when `leaving` goes out of scope, after the list is already
    // empty.
    auto leaving = std::move(towers_);
    towers_.clear();
    animations_.clear();
}

TowerBase* TowerManager::getTowerInSpot(const engine::Rect& spot) const {
    for (const auto& tower : towers_) {
        const engine::Vec2 foot = tower->getPosition() - engine::Vec2(0, TowerBase::kSpotRaise);
        if (spot.containsPoint(foot)) {
            return tower.get();
        }
    }
    return nullptr;
}
