#pragma once

#include <vector>

#include "ui/PromotionScreens.h"

// Headless promotions: remembers, oldest first, the finished-battle counts handed over.
class RecordingPromotionScreens : public PromotionScreens {
public:
    void battleFinished(engine::Node& hud, int finishedBattles) override;

    std::vector<int> finishedBattleCounts;
};
