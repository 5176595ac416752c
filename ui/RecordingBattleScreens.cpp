/*
 * Appends one request per call to the public list and shows nothing, so repeated calls stay
 * visible as separate entries; `hud` is ignored.
 */
#include "ui/RecordingBattleScreens.h"

void RecordingBattleScreens::showPause(engine::Node& /*hud*/) {
    requests.push_back({Screen::Pause});
}

void RecordingBattleScreens::showSetting(engine::Node& /*hud*/) {
    requests.push_back({Screen::Setting});
}

// `kind` is stored unchecked; the other calls leave it at its default of 0.
void RecordingBattleScreens::showExchange(engine::Node& /*hud*/, int kind) {
    requests.push_back({Screen::Exchange, kind});
}

void RecordingBattleScreens::showRelive(engine::Node& /*hud*/) {
    requests.push_back({Screen::Relive});
}

void RecordingBattleScreens::showFail(engine::Node& /*hud*/) {
    requests.push_back({Screen::Fail});
}

void RecordingBattleScreens::showSuccess(engine::Node& /*hud*/) {
    requests.push_back({Screen::Success});
}

void RecordingBattleScreens::showAllPass(engine::Node& /*hud*/) {
    requests.push_back({Screen::AllPass});
}
