/*
 * Brings the game up inside this process for a bot to drive, and takes it down again. The
 * constructor captures the log, makes a temporary directory and launches; a failure on the way
 * leaves `launched_` false with the reason in `error_`, so callers must ask before stepping or
 * tapping. Time moves only through `step`. The destructor detaches from the engine's singletons
 * what this object lent them, because they outlive it.
 */
#include "tools/bot/BotSession.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "app/GameSingletons.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/UserDefault.h"
#include "net/ServerReports.h"
#include "tools/bot/MapTouches.h"
#include "ui/BattleScreens.h"
#include "ui/PromotionScreens.h"
#include "ui/ScreenNavigation.h"

namespace {

// Turns "res" into "res/" and leaves "res/" alone. An empty path stays empty, since adding a slash
// would make it the file system's root.
std::string withSeparator(std::string directory) {
    if (!directory.empty() && directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

}  // namespace

BotSession::BotSession(const std::string& resourceRoot) {
    // Installed before anything else so that the lines of the launch itself are kept. The sink
    // holds `this`, so it must be removed before the session is gone.
    engine::setLogSink([this](const std::string& line) {
        log_.push_back(line);
        if (log_.size() > kLogLinesKept) {
            log_.pop_front();
        }
    });
    if (makeDataDirectory()) {
        launch(resourceRoot);
    }
}

// The members are still alive while this body runs, which the order here relies on: the HTTP
// client was built on the director's queue and goes before the director is reset, and the director
// lets go of `backend_` before that member is destroyed.
BotSession::~BotSession() {
    engine::HttpClient::setInstance(nullptr);
    engine::Director& director = engine::Director::getInstance();
    director.reset();
    director.setBackend(nullptr);
    engine::AutoreleasePool::getInstance().drain();
    // The launch installed the game's own screens and web reports; whatever runs next in this
    // process starts from the recording ones.
    GameSingletons::reset();
    engine::setLogSink({});
    if (!baseDir_.empty()) {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor. `baseDir_` is empty when no directory was made, and then there is nothing to
        // remove.
        std::error_code ignored;
        std::filesystem::remove_all(baseDir_, ignored);
    }
}

bool BotSession::makeDataDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hearthward-bot-XXXXXX").string();
    // mkdtemp writes the final name over the six X's, so it needs a mutable buffer. `baseDir_` is
    // set only after success, which keeps the destructor from removing a path that was not created
    // here.
    if (!mkdtemp(pattern.data())) {
        error_ = "cannot make a temporary data directory under " +
                 std::filesystem::temp_directory_path().string();
        return false;
    }
    baseDir_ = pattern;
    return true;
}

void BotSession::launch(const std::string& resourceRoot) {
    // Without the shipped database the game still opens its menu, on empty data.
    const std::filesystem::path database = std::filesystem::path(resourceRoot) / kDatabaseFile;
    if (!std::filesystem::is_regular_file(database)) {
        error_ = "no game database at " + database.string() + " (is --res the build's res/?)";
        return;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(withSeparator(resourceRoot));
    files.setSearchPaths({});
    // The writable path has to be set before the next line reads it back, so that the user
    // defaults land in the temporary directory.
    files.setWritablePath(withSeparator(baseDir_));
    engine::UserDefault::getInstance().open(files.getWritablePath() + "UserDefault.xml");

    engine::Director& director = engine::Director::getInstance();
    director.reset();
    engine::HttpClient::setInstance(
        std::make_unique<engine::RecordingHttpClient>(director.getMainThreadQueue()));
    // Nothing reads the bot's drawing, so its frames only update the game, and no picture is
    // decoded.
    backend_.setDrawing(false);
    engine::TextureCache::getInstance().setDecodingDeferred(true);
    director.setBackend(&backend_);
    application_.initGLContextAttrs();
    application_.applicationDidFinishLaunching();
    // One frame runs before the running scene is asked for, so `tick()` already stands at 1 when
    // the launch returns.
    step(1);
    launched_ = director.getRunningScene() != nullptr;
    if (!launched_) {
        error_ = "the game did not open its main menu on the resources in " + resourceRoot;
    }
}

// The clock advances by a fixed step per frame, not by real time: `step(60)` is one second of game
// time. Zero or a negative count runs nothing.
void BotSession::step(int ticks) {
    engine::Director& director = engine::Director::getInstance();
    for (int i = 0; i < ticks; ++i) {
        director.mainLoop(kTick);
        ++tick_;
    }
}

void BotSession::tap(const engine::Vec2& screenPoint) {
    MapTouches::tapScreenPoint(screenPoint);
}

// The middle is taken in the node's own space and then converted, so a node of 100 by 40 is tapped
// at its local (50, 20) wherever its parents place it. A null node is ignored.
void BotSession::tap(const engine::Node* node) {
    if (!node) {
        return;
    }
    const engine::Size& size = node->getContentSize();
    tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
}
