/*
 * Turns clock time into director ticks, and ticks into pictures on the screen. A pass handles the
 * window's events first; then a paced run takes the due ticks from FramePacer, runs them with the
 * backend's drawing off and lets DrawPacer decide about one picture for the batch. An unpaced run
 * does a single tick per pass with drawing left as it was, and never waits.
 */
#include "engine/backend/sdl/SdlMainLoop.h"

#include <SDL.h>

#include <cmath>

#include "engine/backend/sdl/DrawPacer.h"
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

void sleepFor(double seconds) {
    // Rounded up to whole milliseconds, so that a short wait does not become none: 0.0042 s sleeps
    // 5 ms, 0.0003 s sleeps 1 ms.
    SDL_Delay(static_cast<Uint32>(std::ceil(seconds * 1000.0)));
}

void drawFrame(SdlBackend& backend, DrawPacer& pacer, double now) {
    if (backend.takePictureLost()) {
        pacer.invalidate();
    }
    Director& director = Director::getInstance();
    SdlRenderer& renderer = backend.getSdlRenderer();
    switch (pacer.next(now)) {
        case DrawPacer::Step::Skip:
            return;
        case DrawPacer::Step::Fingerprint:
            // A dry visit of the scene costs no drawing; when its fingerprint equals the shown
            // one, the picture on screen stays.
            if (!pacer.differsFromShown(renderer.fingerprintFrame(
                    [&director](Renderer& r) { director.visitRunningScene(r); }))) {
                return;
            }
            break;
        case DrawPacer::Step::Draw:
            break;
    }
    director.drawScene();
    pacer.drawn(now, renderer.getFingerprint());
}

// Runs the due frames' ticks without drawing, then draws the last of them if the pacer lets it.
bool runPacedBatch(SdlBackend& backend, const SdlMainLoop::Settings& settings, int due,
                   DrawPacer& pacer, long& framesRun) {
    Director& director = Director::getInstance();
    const double frame = director.getAnimationInterval();
    bool going = true;
    backend.setDrawing(false);
    for (int i = 0; i < due && going; ++i) {
        director.mainLoop(static_cast<float>(frame));
        ++framesRun;
        going = !settings.afterFrame || settings.afterFrame();
    }
    backend.setDrawing(true);
    if (going && due > 0) {
        // The pacer's time is game time, not the clock: 120 frames of 1/60 s make 2.0.
        drawFrame(backend, pacer, static_cast<double>(framesRun) * frame);
    }
    return going;
}

}  // namespace

void SdlMainLoop::run(SdlBackend& backend, const Settings& settings) {
    Director& director = Director::getInstance();
    const double frame = director.getAnimationInterval();
    const std::function<double()> clock = settings.clock ? settings.clock : wallSeconds;
    const std::function<void(double)> wait = settings.wait ? settings.wait : sleepFor;
    FramePacer framePacer(frame, kMaxCatchUpFrames);
    DrawPacer drawPacer(
        settings.refreshSeconds >= 0 ? settings.refreshSeconds : backend.getRefreshSeconds(),
        kStillRedrawSeconds);
    framePacer.start(clock());
    long framesRun = 0;
    bool going = true;
    while (going) {
        backend.pumpEvents();
        if (backend.isQuitRequested()) {
            break;
        }
        if (!settings.paced) {
            director.mainLoop(static_cast<float>(frame));
            going = !settings.afterFrame || settings.afterFrame();
            continue;
        }
        const int due = framePacer.takeDueFrames(clock());
        going = runPacedBatch(backend, settings, due, drawPacer, framesRun);
        // After a batch the loop goes straight back to the events; it sleeps only when no tick was
        // due.
        if (due == 0) {
            wait(framePacer.secondsUntilNextFrame(clock()));
        }
    }
}

}  // namespace engine
