#pragma once

#include <string>

#include "ui/PromotionScreens.h"
#include "ui/ScreenUtilDelegate.h"

// The battle's promotions through the promotional-screen controller: after each finished battle
// the controller may show an advert, or a popup laid over the HUD. The HUD is reached only while
// the controller shows, so no pointer to it outlives the battle.
class ScreenUtilPromotionScreens : public PromotionScreens, public ScreenUtilDelegate {
public:
    static constexpr int kPopWinZOrder = 3;

    void battleFinished(engine::Node& hud, int finishedBattles) override;
    void screenUtilShowPopWin(PopWinInfo info, std::string tag) override;

private:
    engine::Node* hud_ = nullptr;  // not owned; set during battleFinished only
};
