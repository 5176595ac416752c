#pragma once

#include <cstdint>
#include <string>

// What a popup shows and does, copied whole wherever it goes.
struct PopWinInfo {
    // "messageBox", "tflevelmonster_download", or a promotional item's platform ("comment",
    // "enjoy", "weburl", "checkin"). "comment" changes the button pictures and marks the game as
    // reviewed once its address is opened.
    std::string popType;
    // Kept for the opener; never drawn.
    std::string title;
    std::string content;
    std::string reserved1;
    std::string reserved2;
    // Opened in the system's browser by the confirm button; empty for none.
    std::string url;
    // 1: confirm only; anything else: confirm and cancel.
    int32_t buttonNum = 1;
    // Granted, half a second after the confirm button, when positive.
    int32_t gemstoneNum = 0;
};
