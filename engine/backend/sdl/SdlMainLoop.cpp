/*
 * Handles window events, runs the frames that are due and sleeps if there were none, turn after
 * turn. The director gets the same step length each frame, however late it is, so a slow machine
 * catches up with more steps, not longer ones.
 */
#include "engine/backend/sdl/SdlMainLoop.h"

#include <SDL.h>

#include <cmath>

#include "engine/backend/sdl/FramePacer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Director.h"

namespace engine {
namespace {

constexpr int kMaxCatchUpFrames = 5;

double wallSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

void SdlMainLoop::run(SdlBackend& backend, const Settings& settings) {
    Director& director = Director::getInstance();
    const double frame = director.getAnimationInterval();
    FramePacer pacer(frame, kMaxCatchUpFrames);
    pacer.start(wallSeconds());
    bool going = true;
    while (going) {
        backend.pumpEvents();
        if (backend.isQuitRequested()) {
            break;
        }
        int due = settings.paced ? pacer.takeDueFrames(wallSeconds()) : 1;
        for (int i = 0; i < due && going; ++i) {
            director.mainLoop(static_cast<float>(frame));
            // Without afterFrame the loop goes on; a false answer also drops the rest of the
            // batch.
            going = !settings.afterFrame || settings.afterFrame();
        }
        if (due == 0) {
            double wait = pacer.secondsUntilNextFrame(wallSeconds());
            // Rounded up: 4.2 ms becomes 5, while rounding down would wake early and find nothing
            // due.
            SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000.0)));
        }
    }
}

}  // namespace engine
