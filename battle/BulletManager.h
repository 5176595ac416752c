#pragma once

#include <memory>
#include <vector>

#include "engine/core/ObservedLink.h"
#include "engine/core/RefPtr.h"
#include "util/Singleton.h"

class BulletBase;
class BulletLayer;

// The battle's live bullets, held in the order they were made, and the layer they are drawn on.
class BulletManager : public Singleton<BulletManager> {
public:
    void addBullet(BulletBase* bullet);
    void removeBullet(BulletBase* bullet);
    void checkIsDeadBullet();
    void clearManager();

    const std::vector<engine::RefPtr<BulletBase>>& getBulletVec() const { return bullets_; }
    void setBulletLayer(BulletLayer* layer) { bulletLayer_.set(layer); }
    BulletLayer* getBulletLayer() const { return bulletLayer_.get(); }
    void unlinkBulletLayer(const BulletLayer* layer) { bulletLayer_.clearIf(layer); }

    BulletManager();
    ~BulletManager();
    BulletManager(const BulletManager&) = delete;
    BulletManager& operator=(const BulletManager&) = delete;

private:
    std::vector<engine::RefPtr<BulletBase>> bullets_;
    engine::ObservedLink<BulletLayer> bulletLayer_;  // the layer unlinks itself when it goes
};
