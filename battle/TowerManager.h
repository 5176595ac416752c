#pragma once

#include <memory>
#include <vector>

#include "battle/LevelAnimations.h"
#include "engine/core/Geometry.h"
#include "engine/core/ObservedLink.h"
#include "engine/core/RefPtr.h"
#include "util/Singleton.h"

class TowerBase;
class TowerLayer;

// The battle's towers, held in the order they were built, and the layer they stand on.
class TowerManager : public Singleton<TowerManager> {
public:
    void addTower(TowerBase* tower);
    // Leaves the tower on its layer: the seller removes it once its last animation is done.
    void removeTower(TowerBase* tower);
    void clearManager();
    // The first tower whose foot, the point below it at its spot's centre, lies in `spot`.
    TowerBase* getTowerInSpot(const engine::Rect& spot) const;

    const std::vector<engine::RefPtr<TowerBase>>& getTowerVec() const { return towers_; }
    TowerLayer* getTowerLayer() const { return towerLayer_.get(); }
    void setTowerLayer(TowerLayer* layer) { towerLayer_.set(layer); }
    void unlinkTowerLayer(const TowerLayer* layer) { towerLayer_.clearIf(layer); }
    // The animations of the towers and their shots, until the manager is cleared.
    LevelAnimations& getAnimations() { return animations_; }

    TowerManager();
    ~TowerManager();
    TowerManager(const TowerManager&) = delete;
    TowerManager& operator=(const TowerManager&) = delete;

private:
    std::vector<engine::RefPtr<TowerBase>> towers_;
    engine::ObservedLink<TowerLayer> towerLayer_;  // the layer unlinks itself when it goes
    LevelAnimations animations_;
};
