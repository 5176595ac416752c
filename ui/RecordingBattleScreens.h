#pragma once

#include <vector>

#include "ui/BattleScreens.h"

// Headless battle screens: remembers, oldest first, every screen asked for.
class RecordingBattleScreens : public BattleScreens {
public:
    enum class Screen { Pause, Setting, Exchange, Relive, Fail, Success, AllPass };
    struct Request {
        Screen screen = Screen::Pause;
        // The skill of an exchange screen; 0 for the others.
        int kind = 0;
        bool operator==(const Request&) const = default;
    };

    void showPause(engine::Node& hud) override;
    void showSetting(engine::Node& hud) override;
    void showExchange(engine::Node& hud, int kind) override;
    void showRelive(engine::Node& hud) override;
    void showFail(engine::Node& hud) override;
    void showSuccess(engine::Node& hud) override;
    void showAllPass(engine::Node& hud) override;

    std::vector<Request> requests;
};
