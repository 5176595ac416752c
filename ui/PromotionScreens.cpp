/*
 * Hands out the shared PromotionScreens through ServiceInstance, supplying a factory for the
 * recording version, and passes ownership of a replacement to it.
 */
#include "ui/PromotionScreens.h"

#include "engine/services/ServiceInstance.h"
#include "ui/RecordingPromotionScreens.h"

PromotionScreens& PromotionScreens::getInstance() {
    return engine::ServiceInstance<PromotionScreens>::get(
        [] { return std::make_unique<RecordingPromotionScreens>(); });
}

void PromotionScreens::setInstance(std::unique_ptr<PromotionScreens> promotions) {
    engine::ServiceInstance<PromotionScreens>::set(std::move(promotions));
}
