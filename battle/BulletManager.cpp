#include "battle/BulletManager.h"

#include <algorithm>

#include "battle/BulletBase.h"
#include "battle/BulletLayer.h"

BulletManager::BulletManager() = default;

BulletManager::~BulletManager() {
    clearManager();
}

void BulletManager::addBullet(BulletBase* bullet) {
    if (!bullet) {
        return;
    }
    bullets_.emplace_back(bullet);
    if (bulletLayer_) {
        bulletLayer_->addChild(bullet);
    }
}

void BulletManager::removeBullet(BulletBase* bullet) {
    const auto found = std::find(bullets_.begin(), bullets_.end(), bullet);
    if (found == bullets_.end()) {
        return;
    }
    // Released only once the list no longer lists it.
    const engine::RefPtr<BulletBase> leaving = *found;
    bullets_.erase(found);
}

void BulletManager::checkIsDeadBullet() {
    auto leaving = std::move(bullets_);
    bullets_.clear();
    for (auto& bullet : leaving) {
        if (!bullet->getIsDead()) {
            bullets_.push_back(std::move(bullet));
        }
    }
}

void BulletManager::clearManager() {
    // Emptied before the references go, in case a bullet's end reaches back here.
    auto leaving = std::move(bullets_);
    bullets_.clear();
}
