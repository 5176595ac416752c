/*
 * Turns a command line into one complete headless run. The options are parsed first, then the
 * paths, the settings store and the host methods are made ready, and only then is the delegate
 * created and launched. The frames are stepped with a fixed time each, not by a real clock, and
 * the shutdown goes through store, director and delegate in that order.
 */
#include "app/GameRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/AppEntry.h"
#include "app/GameApplication.h"
#include "app/LaunchOptions.h"
#include "engine/assets/FileUtils.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Director.h"
#include "engine/services/UserDefault.h"
#include "host/desktop/DesktopHost.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Callers append names directly, so "/data" becomes "/data/". An empty path stays empty, since a
// lone slash would mean the root directory.
std::string withSeparator(std::string directory) {
    if (!directory.empty() && directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

void runHeadless(const LaunchOptions& options) {
    double seconds = options.seconds >= 0 ? options.seconds : 0;
    // Rounds to the nearest whole frame: 2.5 seconds give 150 frames. Without --seconds the value
    // is negative and no frame runs.
    long frames = std::lround(seconds * 60.0);
    engine::Director& director = engine::Director::getInstance();
    for (long frame = 0; frame < frames; ++frame) {
        director.mainLoop(kFrame);
    }
}

}  // namespace

std::string GameRunner::defaultDataDir() {
    // A variable that is set but empty counts as unset. With neither variable usable the result is
    // "./.local/share/hearthward/".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return withSeparator(xdg) + "hearthward/";
    }
    const char* home = std::getenv("HOME");
    return withSeparator(home && *home ? home : ".") + ".local/share/hearthward/";
}

int GameRunner::run(const std::vector<std::string>& args, const Defaults& defaults) {
    std::string error;
    std::optional<LaunchOptions> parsed = LaunchOptions::parse(args, error);
    if (!parsed) {
        std::fprintf(stderr, "hearthward: %s\nTry 'hearthward --help' for the options.\n",
                     error.c_str());
        return 2;
    }
    const LaunchOptions& options = *parsed;
    // Comes before the headless check, so --help works on its own.
    if (options.help) {
        std::fputs(LaunchOptions::usage().c_str(), stdout);
        return 0;
    }
    if (!options.headless) {
        std::fprintf(stderr, "hearthward: this build has no window runtime; use --headless\n");
        return 2;
    }

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(
        withSeparator(options.resDir.empty() ? defaults.resourceRoot : options.resDir));
    files.setWritablePath(
        withSeparator(options.dataDir.empty() ? defaultDataDir() : options.dataDir));
    // Needs the writable path set just above, and must be open before the launch starts the
    // services.
    engine::UserDefault::getInstance().open(files.getWritablePath() + "UserDefault.xml");

    // The launch ends with a call to the host, so its methods have to be registered by then.
    host::DesktopHost::registerMethods();
    GameApplication& application = AppEntry::start();
    application.setViewFactory([](const std::string&) {
        // Twice the 1024x768 design size in both directions, so the design height comes out as
        // 768.
        return std::make_unique<engine::HeadlessBackend>(engine::Size{2048, 1536});
    });
    application.initGLContextAttrs();
    application.applicationDidFinishLaunching();

    runHeadless(options);

    engine::UserDefault::getInstance().flush();
    // The director is reset while the delegate still exists; the delegate goes last.
    engine::Director::getInstance().reset();
    AppEntry::finish();
    return 0;
}
