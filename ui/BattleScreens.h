#pragma once

#include <memory>

namespace engine {
class Node;
}  // namespace engine

// The screens the battle HUD lays over the battle, each added to `hud` above its own widgets.
// Until the screens are installed, the recording implementation only notes what was asked.
class BattleScreens {
public:
    virtual ~BattleScreens() = default;

    static BattleScreens& getInstance();
    static void setInstance(std::unique_ptr<BattleScreens> screens);

    virtual void showPause(engine::Node& hud) = 0;
    // The settings screen, marked as opened from the battle.
    virtual void showSetting(engine::Node& hud) = 0;
    // The skill exchange for `kind`: 1 ice, 2 bomb, 3 big bomb.
    virtual void showExchange(engine::Node& hud, int kind) = 0;
    virtual void showRelive(engine::Node& hud) = 0;
    virtual void showFail(engine::Node& hud) = 0;
    virtual void showSuccess(engine::Node& hud) = 0;
    virtual void showAllPass(engine::Node& hud) = 0;
};
