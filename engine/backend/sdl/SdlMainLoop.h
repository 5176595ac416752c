#pragma once

#include <functional>

namespace engine {

class SdlBackend;

// Runs the director in a window: fixed frames of the director's animation interval, as many as
// the wall clock says are due (or back to back when unpaced), with the window's events handled
// before each batch. Ends when the window is closed or `afterFrame` answers false.
class SdlMainLoop {
public:
    struct Settings {
        // Unpaced runs step as fast as frames can be drawn (a screenshot at a game time).
        bool paced = true;
        std::function<bool()> afterFrame;
    };

    static void run(SdlBackend& backend, const Settings& settings);
};

}  // namespace engine
