/*
 * Shares one BattleScreens through ServiceInstance, which gets a factory for the recording
 * version; setInstance() takes ownership of the screens passed in.
 */
#include "ui/BattleScreens.h"

#include "engine/services/ServiceInstance.h"
#include "ui/RecordingBattleScreens.h"

BattleScreens& BattleScreens::getInstance() {
    return engine::ServiceInstance<BattleScreens>::get(
        [] { return std::make_unique<RecordingBattleScreens>(); });
}

void BattleScreens::setInstance(std::unique_ptr<BattleScreens> screens) {
    engine::ServiceInstance<BattleScreens>::set(std::move(screens));
}
