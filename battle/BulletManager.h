#pragma once

#include <memory>
#include <vector>

#include "engine/core/RefPtr.h"

class BulletBase;
class BulletLayer;

// The battle's live bullets, held in the order they were made, and the layer they are drawn on.
class BulletManager {
public:
    static BulletManager* getInstance();
    static void destoryInstance();

    void addBullet(BulletBase* bullet);
    void removeBullet(BulletBase* bullet);
    void checkIsDeadBullet();
    void clearManager();

    const std::vector<engine::RefPtr<BulletBase>>& getBulletVec() const { return bullets_; }
    void setBulletLayer(BulletLayer* layer) { bulletLayer_ = layer; }
    BulletLayer* getBulletLayer() const { return bulletLayer_; }

    BulletManager();
    ~BulletManager();
    BulletManager(const BulletManager&) = delete;
    BulletManager& operator=(const BulletManager&) = delete;

private:
    static std::unique_ptr<BulletManager>& instance();

    std::vector<engine::RefPtr<BulletBase>> bullets_;
    BulletLayer* bulletLayer_ = nullptr;  // observed; the layer unlinks itself when it goes
};
