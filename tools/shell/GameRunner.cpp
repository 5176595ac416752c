#include "tools/shell/GameRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/AppEntry.h"
#include "app/GameApplication.h"
#include "app/JniTestHelper.h"
#include "app/LaunchOptions.h"
#include "app/LevelStart.h"
#include "engine/assets/FileUtils.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlClipboard.h"
#include "engine/base/Director.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/UserDefault.h"
#include "host/desktop/DesktopHost.h"
#include "net/ApiEndpoints.h"
#include "net/HttpClientData.h"
#include "tools/shell/WindowRunner.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string withSeparator(std::string directory) {
    if (!directory.empty() && directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

host::DesktopHost::VideoEnding videoEndingFor(const LaunchOptions& options) {
    if (options.video == "watch") {
        return host::DesktopHost::VideoEnding::Watched;
    }
    if (options.video == "skip") {
        return host::DesktopHost::VideoEnding::Skipped;
    }
    // Nobody can press a button in a headless run.
    if (options.video == "none" || options.headless) {
        return host::DesktopHost::VideoEnding::Never;
    }
    return host::DesktopHost::VideoEnding::Player;
}

void runHeadless(const LaunchOptions& options) {
    double seconds = options.seconds >= 0 ? options.seconds : 0;
    long frames = std::lround(seconds * 60.0);
    engine::Director& director = engine::Director::getInstance();
    for (long frame = 0; frame < frames; ++frame) {
        director.mainLoop(kFrame);
    }
}

void setUpFiles(const LaunchOptions& options, const GameRunner::Defaults& defaults) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(
        withSeparator(options.resDir.empty() ? defaults.resourceRoot : options.resDir));
    files.setWritablePath(
        withSeparator(options.dataDir.empty() ? GameRunner::defaultDataDir() : options.dataDir));
    engine::UserDefault::getInstance().open(files.getWritablePath() + "UserDefault.xml");
}

// Everything is written and every scene has left before the window and its services go.
void shutDown() {
    // Transfers in flight are dropped before the director and its task queue go.
    engine::HttpClient::setInstance(nullptr);
    engine::UserDefault::getInstance().flush();
    engine::Director::getInstance().reset();
}

}  // namespace

host::DesktopHost::Environment GameRunner::desktopEnvironment(const LaunchOptions& options) {
    host::DesktopHost::Environment environment;
    environment.copyToClipboard = &engine::SdlClipboard::setText;
    environment.videoEnding = videoEndingFor(options);
    return environment;
}

std::string GameRunner::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return withSeparator(xdg) + "hearthward/";
    }
    const char* home = std::getenv("HOME");
    return withSeparator(home && *home ? home : ".") + ".local/share/hearthward/";
}

bool GameRunner::startLevel(int levelNum) {
    if (LevelStart::startOnFirstPage(levelNum)) {
        return true;
    }
    std::fprintf(stderr, "hearthward: page %d has no level %d (it has %d)\n", kFirstPageId,
                 levelNum, LevelStart::firstPageLevelCount());
    return false;
}

int GameRunner::run(const std::vector<std::string>& args, const Defaults& defaults) {
    std::string error;
    std::optional<LaunchOptions> parsed = LaunchOptions::parse(args, error);
    if (parsed && parsed->headless && !parsed->screenshot.empty()) {
        error = "--screenshot draws the window and cannot be used with --headless";
        parsed.reset();
    }
    if (!parsed) {
        std::fprintf(stderr, "hearthward: %s\nTry 'hearthward --help' for the options.\n",
                     error.c_str());
        return 2;
    }
    const LaunchOptions& options = *parsed;
    if (options.help) {
        std::fputs(LaunchOptions::usage().c_str(), stdout);
        return 0;
    }

    setUpFiles(options, defaults);
    HttpClientData::getInstance()->setApiBaseUrl(ApiEndpoints::chooseBaseUrl(options.apiUrl));
    engine::HttpClient::setInstance(std::make_unique<engine::CurlHttpClient>(
        engine::Director::getInstance().getMainThreadQueue()));
    JniTestHelper::registerNatives();
    host::DesktopHost desktop(desktopEnvironment(options));
    desktop.registerMethods();

    std::optional<WindowRunner> window;
    if (!options.headless) {
        window.emplace(desktop);
        if (!window->open()) {
            return 1;
        }
    }
    GameApplication& application = AppEntry::start();
    if (window) {
        application.setViewFactory(window->viewFactory());
    } else {
        // Nothing reads a headless run's drawing, so its frames only update the game.
        application.setViewFactory([](const std::string&) {
            auto backend = std::make_unique<engine::HeadlessBackend>(engine::Size{2048, 1536});
            backend->setDrawing(false);
            return backend;
        });
    }
    application.initGLContextAttrs();
    application.applicationDidFinishLaunching();

    int status = 0;
    if (options.level > 0 && !startLevel(options.level)) {
        status = 2;
    } else if (window) {
        status = window->run(options);
    } else {
        runHeadless(options);
    }

    shutDown();
    // The window's services go before the window, which goes with the application.
    window.reset();
    AppEntry::finish();
    return status;
}
