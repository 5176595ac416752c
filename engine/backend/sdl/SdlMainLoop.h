#pragma once

#include <functional>

namespace engine {

class SdlBackend;

// Runs the director in a window: fixed frames of the director's animation interval, as many as
// the clock says are due (or back to back when unpaced), with the window's events handled before
// each batch. A paced run draws after a batch only what DrawPacer lets through: at most once per
// display refresh, and a few times a second while nothing on the screen changes; the ticks run
// all the same. An unpaced run draws every frame. Ends when the window is closed or `afterFrame`
// answers false.
class SdlMainLoop {
public:
    // Without a change, a still picture is drawn again this often (4 times a second).
    static constexpr double kStillRedrawSeconds = 0.25;

    struct Settings {
        // Unpaced runs step as fast as frames can be drawn (a screenshot at a game time).
        bool paced = true;
        std::function<bool()> afterFrame;
        // Seconds from any fixed origin, and a wait of so many seconds; empty: the wall clock and
        // a sleep. Tests hand in a clock of their own.
        std::function<double()> clock;
        std::function<void(double)> wait;
        // The display's refresh in seconds; negative: as the display reports it.
        double refreshSeconds = -1;
    };

    static void run(SdlBackend& backend, const Settings& settings);
};

}  // namespace engine
