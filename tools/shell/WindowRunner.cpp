/*
 * Opens an SDL window, shows one splash frame, installs the services that depend on the window and
 * then drives the frame loop. The order of calls matters: open() must succeed first, then the
 * launch takes the window through viewFactory(), and run() comes last. Ownership of the window
 * moves out with the factory, while view_ keeps pointing at it for run(). During the loop a
 * callback after each frame decides whether to log counts, take the screenshot or stop.
 */
#include "tools/shell/WindowRunner.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/GameApplication.h"
#include "app/LaunchOptions.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlMainLoop.h"
#include "engine/backend/sdl/SdlScreenCapture.h"
#include "engine/backend/sdl/SdlWindowMode.h"
#include "engine/base/Director.h"
#include "engine/base/EngineCounts.h"
#include "engine/base/EventListenerGroup.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/Audio.h"
#include "engine/services/ScreenCapture.h"
#include "engine/services/UrlOpener.h"
#include "engine/services/WindowMode.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopUrlOpener.h"
#include "host/desktop/HeapReturn.h"
#include "storage/UserDefaultUtil.h"
#include "ui/HotKeys.h"
#include "util/Config.h"

namespace {

// The key handler set in open() passes the character on untranslated, so both sides must use the
// same values; a mismatch stops the build.
static_assert(HotKeys::kEscape == engine::SdlBackend::kEscapeKey,
              "the window hands Escape on as the key the game knows it by");
static_assert(HotKeys::kCancel == engine::SdlBackend::kCancelKey,
              "the window hands the right button on as the game's cancel");

// Seconds of game time: a sped-up frame runs several ticks of it.
unsigned long ticksFor(double seconds) {
    // Rounded to the nearest tick, because the division can land just beside a whole number: with
    // an interval of 1/60 second, 2 seconds make 120 ticks, not 119.
    return static_cast<unsigned long>(
        std::lround(seconds / engine::Director::getInstance().getAnimationInterval()));
}

}  // namespace

WindowRunner::WindowRunner(host::DesktopHost& desktop) : desktop_(desktop) {}

WindowRunner::~WindowRunner() {
    // The capture and window mode services were made from *view_, so they must not stay registered
    // once the window may be gone.
    engine::ScreenCapture::setInstance(nullptr);
    engine::WindowMode::setInstance(nullptr);
    engine::Audio::setInstance(nullptr);
    engine::UrlOpener::setInstance(nullptr);
}

bool WindowRunner::open() {
    // A window plays for hours and decodes pictures at every level: what it frees must leave.
    host::HeapReturn::mapLargeBlocks();
    engine::SdlWindowSettings settings;
    settings.title = GameApplication::windowTitle();
    settings.width = static_cast<int>(DESIGN_WIDTH);
    settings.height = static_cast<int>(DESIGN_HEIGHT);
    // The smallest window whose HUD still reads well.
    settings.minimumWidth = 800;
    settings.minimumHeight = 600;
    window_ = engine::SdlBackend::create(settings);
    if (!window_) {
        std::fprintf(stderr, "hearthward: no window can be opened (%s); try --headless\n",
                     SDL_GetError());
        return false;
    }
    // viewFactory() moves window_ away later, and run() still has to reach the window after that.
    view_ = window_.get();
    engine::SdlRenderer& renderer = window_->getSdlRenderer();
    // The callback captures this and uses desktop_, so the runner and the host must both outlive
    // the frames this window draws.
    renderer.setFrameOverlay([this](engine::Renderer& r) { desktop_.drawSplash(r); });
    // The splash is up before the launch reads the database and decodes the sounds.
    window_->pumpEvents();
    // Nothing is drawn between the two calls; the splash comes from the overlay set above, which
    // is why the overlay has to be in place first.
    renderer.beginFrame();
    renderer.endFrame();
    window_->setKeyHandler([](char key) { HotKeys::press(key); });
    installServices();
    return true;
}

void WindowRunner::installServices() {
    // A null result is not fatal: the game goes on without this service and the log says so.
    if (std::unique_ptr<engine::SdlAudio> audio = engine::SdlAudio::create()) {
        engine::Audio::setInstance(std::move(audio));
    } else {
        engine::log("hearthward: no sound in this run");
    }
    engine::ScreenCapture::setInstance(std::make_unique<engine::SdlScreenCapture>(*view_));
    engine::UrlOpener::setInstance(std::make_unique<host::DesktopUrlOpener>());
    engine::WindowMode::setInstance(std::make_unique<engine::SdlWindowMode>(*view_));
}

// The window can be handed over only once. A second call of the factory finds window_ null, skips
// the title and returns null. The factory captures this, so it must not be called after the runner
// is destroyed.
engine::Application::ViewFactory WindowRunner::viewFactory() {
    return [this](const std::string& viewName) -> std::unique_ptr<engine::Backend> {
        if (window_) {
            SDL_SetWindowTitle(window_->getWindow(), viewName.c_str());
        }
        return std::move(window_);
    };
}

int WindowRunner::run(const LaunchOptions& options) {
    const bool screenshot = !options.screenshot.empty();
    // At least one tick, so a screenshot asked for at 0 seconds still waits until the game has
    // advanced once.
    const unsigned long screenshotTick = std::max(1UL, ticksFor(options.screenshotAt));
    // A negative time means no limit. Zero is a real limit: lastTick is then 0 and the loop ends
    // after its first frame.
    const bool timed = options.seconds >= 0;
    const unsigned long lastTick = timed ? ticksFor(options.seconds) : 0;
    const engine::Director& director = engine::Director::getInstance();
    // Both limits are measured from this reading, so ticks that ran before this call do not
    // shorten the run.
    const unsigned long firstTick = director.getTotalTicks();
    bool captured = false;
    // The player's choice comes back with the game, and F11 changes it as the settings do.
    view_->setFullscreen(UserDefaultUtil::isFullscreen());
    view_->setFullscreenObserver(
        [](bool fullscreen) { UserDefaultUtil::setFullscreen(fullscreen); });
    // A soak reads from the log what each level left behind: the engine's counts once a frame
    // that started a battle, ended a level (a restart, the next level) or changed the scene is
    // over. Counts taken at the same point of every level are what compare.
    const bool countLevels = std::getenv("HEARTHWARD_ENGINE_COUNTS") != nullptr;
    // Null at first, so the first frame with a running scene is logged as a scene change if no
    // listener has named another moment.
    const engine::Scene* countedScene = nullptr;
    // Set by the listeners below and cleared when the counts are logged. If two events fall in the
    // same frame, the later one names the entry.
    const char* countsDue = nullptr;
    // Declared after countsDue, which its handlers capture by reference, so the group is destroyed
    // before the variable it writes to.
    engine::EventListenerGroup levelMoments;
    if (countLevels) {
        levelMoments.on<GameEvents::MonsterBuild>(
            [&countsDue](const GameEvents::MonsterBuild&) { countsDue = "battle start"; });
        levelMoments.on<GameEvents::RestartGame>(
            [&countsDue](const GameEvents::RestartGame&) { countsDue = "after a level"; });
        levelMoments.on<GameEvents::NextLevelStartGame>(
            [&countsDue](const GameEvents::NextLevelStartGame&) { countsDue = "after a level"; });
    }
    engine::SdlMainLoop::Settings settings;
    settings.paced = !screenshot;
    // Returning false ends the loop. The captures by reference hold because run() does not return
    // before the loop does.
    settings.afterFrame = [&] {
        // One entry serves both reasons: a battle that starts in a new scene is logged as "battle
        // start", and as countedScene is updated in the same step, the next frame does not log the
        // scene again.
        if (countLevels && (countsDue || director.getRunningScene() != countedScene)) {
            const char* moment = countsDue ? countsDue : "scene change";
            countsDue = nullptr;
            countedScene = director.getRunningScene();
            const GameManager* game = GameManager::getInstance();
            engine::log("engine counts (%s) page %d level %d: %s", moment, game->getCurrPageId(),
                        game->getCurrLevelNum(), engine::EngineCounts::take().describe().c_str());
        }
        const unsigned long ticks = director.getTotalTicks() - firstTick;
        // Compared with >= because a frame can run several ticks and step over the exact one: a
        // picture due at tick 60 is taken after a frame that ends at 62.
        if (screenshot && ticks >= screenshotTick) {
            captured = engine::ScreenCapture::getInstance().capture(options.screenshot);
            return false;
        }
        return !timed || ticks < lastTick;
    };
    engine::SdlMainLoop::run(*view_, settings);
    // This also covers a loop that ended before the screenshot was due, through a closed window or
    // a shorter time limit, and not just a capture that failed.
    if (screenshot && !captured) {
        std::fprintf(stderr, "hearthward: the screenshot %s was not written\n",
                     options.screenshot.c_str());
        return 1;
    }
    return 0;
}
