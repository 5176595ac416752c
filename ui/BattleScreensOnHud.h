#pragma once

#include "ui/BattleScreens.h"

namespace engine {
class Node;
}  // namespace engine

// The game's battle screens, each laid over the HUD above its own widgets.
class BattleScreensOnHud : public BattleScreens {
public:
    static constexpr int kScreenZOrder = 1;

    void showPause(engine::Node& hud) override;
    void showSetting(engine::Node& hud) override;
    void showExchange(engine::Node& hud, int kind) override;
    void showRelive(engine::Node& hud) override;
    void showFail(engine::Node& hud) override;
    void showSuccess(engine::Node& hud) override;
    void showAllPass(engine::Node& hud) override;

private:
    // A screen that could not be made (its init failed) shows nothing.
    static void lay(engine::Node& hud, engine::Node* screen);
};
