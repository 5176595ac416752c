/*
 * Makes a new screen for each request and passes it to lay(), which adds it to the HUD at one
 * common z-order. No pointer to a screen is kept here.
 */
#include "ui/BattleScreensOnHud.h"

#include "engine/scene/Node.h"
#include "ui/AllPassLayer.h"
#include "ui/ExchangeLayer.h"
#include "ui/FailLayer.h"
#include "ui/PauseLayer.h"
#include "ui/ReliveLayer.h"
#include "ui/SettingLayer.h"
#include "ui/SuccessLayer.h"

void BattleScreensOnHud::lay(engine::Node& hud, engine::Node* screen) {
    if (screen) {
        hud.addChild(screen, kScreenZOrder);
    }
}

void BattleScreensOnHud::showPause(engine::Node& hud) {
    lay(hud, PauseLayer::create());
}

void BattleScreensOnHud::showSetting(engine::Node& hud) {
    SettingLayer* setting = SettingLayer::create();
    // lay() checks for null too late for this call, so the flag needs its own check. Whatever its
    // name suggests, true here marks the screen as opened from the battle.
    if (setting) {
        setting->setIsFromHome(true);
    }
    lay(hud, setting);
}

void BattleScreensOnHud::showExchange(engine::Node& hud, int kind) {
    lay(hud, ExchangeLayer::create(kind));
}

void BattleScreensOnHud::showRelive(engine::Node& hud) {
    lay(hud, ReliveLayer::create());
}

void BattleScreensOnHud::showFail(engine::Node& hud) {
    lay(hud, FailLayer::create());
}

void BattleScreensOnHud::showSuccess(engine::Node& hud) {
    lay(hud, SuccessLayer::create());
}

void BattleScreensOnHud::showAllPass(engine::Node& hud) {
    lay(hud, AllPassLayer::create());
}
