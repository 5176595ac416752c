#pragma once

// The desktop's Escape key, as a phone's back key: it closes the popup or pause screen on top of
// the running scene. A screen on top that the player must answer (a result screen, the revive
// offer, a popup whose one button acts) keeps it from reaching anything below.
class EscapeKey {
public:
    // False when nothing was closed: no such screen is on top.
    static bool closeTopmostPopup();
};
