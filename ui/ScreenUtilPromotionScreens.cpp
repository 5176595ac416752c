/*
 * Lends the HUD to the promotional-screen controller for one showing. battleFinished() sets hud_
 * and the delegate, and the controller may call back into screenUtilShowPopWin() before
 * showScreen() returns.
 */
#include "ui/ScreenUtilPromotionScreens.h"

#include "engine/scene/Node.h"
#include "ui/PopWinLayer.h"
#include "ui/ScreenUtil.h"

void ScreenUtilPromotionScreens::battleFinished(engine::Node& hud, int finishedBattles) {
    hud_ = &hud;
    ScreenUtil* screens = ScreenUtil::getInstance();
    screens->setDelegate(this);
    // The battle count serves as the point, so the point rule ",3," matches when it is 3.
    screens->showScreen(finishedBattles);
    hud_ = nullptr;
}

void ScreenUtilPromotionScreens::screenUtilShowPopWin(PopWinInfo info, std::string tag) {
    if (!hud_) {
        return;
    }
    PopWinLayer* popup = PopWinLayer::create();
    // The battle ignores the answers, so the popup needs nobody to tell.
    popup->setDelegate(nullptr);
    popup->setPopWinTag(std::move(tag));
    popup->createPopUI(std::move(info));
    hud_->addChild(popup, kPopWinZOrder);
}
