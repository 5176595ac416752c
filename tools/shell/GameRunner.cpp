#include "tools/shell/GameRunner.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "app/AppEntry.h"
#include "app/GameApplication.h"
#include "app/JniTestHelper.h"
#include "app/LaunchOptions.h"
#include "app/LevelStart.h"
#include "app/ReplayBattle.h"
#include "app/ReplayCodec.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "battle/GameManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlClipboard.h"
#include "engine/base/Director.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/UserDefault.h"
#include "host/desktop/DesktopHost.h"
#include "net/ApiEndpoints.h"
#include "net/HttpClientData.h"
#include "tools/shell/ResourceRoot.h"
#include "tools/shell/WindowRunner.h"
#include "ui/HotKeys.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kDivergedStatus = 3;
// Far above any battle's replay (a day of ticks is well under it); a larger file is not read.
constexpr std::uintmax_t kMaxReplayBytes = 64u << 20;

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

// `--seconds` is game time: a sped-up frame runs several ticks of it.
void runHeadless(const LaunchOptions& options) {
    double seconds = options.seconds >= 0 ? options.seconds : 0;
    const long ticks = std::lround(seconds * 60.0);
    const long frames = (ticks + options.speed - 1) / options.speed;
    engine::Director& director = engine::Director::getInstance();
    for (long frame = 0; frame < frames; ++frame) {
        director.mainLoop(kFrame);
    }
}

// The replay file, parsed; exit status 2 and the reason on stderr when it cannot be.
std::optional<ReplayFile> readReplay(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        std::fprintf(stderr, "hearthward: %s: %s\n", path.c_str(), error.message().c_str());
        return std::nullopt;
    }
    if (size > kMaxReplayBytes) {
        std::fprintf(stderr, "hearthward: %s: larger than a replay can be (%ju bytes)\n",
                     path.c_str(), size);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ReplayCodec::Error parseError;
    std::optional<ReplayFile> file = ReplayCodec::parse(text, parseError);
    if (!file) {
        std::fprintf(stderr, "hearthward: %s:%zu: %s\n", path.c_str(), parseError.line,
                     parseError.reason.c_str());
    }
    return file;
}

// A fresh data directory for one replay, removed when the run ends.
class ThrowAwayDataDir {
public:
    ThrowAwayDataDir() {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::string pattern =
            (error ? std::string("/tmp") : base.string()) + "/hearthward-replay-XXXXXX";
        if (char* made = mkdtemp(pattern.data())) {
            path_ = withSeparator(made);
        }
    }
    ~ThrowAwayDataDir() {
        if (!path_.empty()) {
            std::error_code error;
            std::filesystem::remove_all(path_, error);
        }
    }
    ThrowAwayDataDir(const ThrowAwayDataDir&) = delete;
    ThrowAwayDataDir& operator=(const ThrowAwayDataDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A window run ends like a closed window: the loop stops at its next round of events.
void endWindowLoop() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// The resource root this run reads, or empty (said on stderr) when there is none to read: a
// game started without its pictures and database would only show an empty screen.
std::string chooseResourceRoot(const LaunchOptions& options, const GameRunner::Defaults& defaults) {
    if (!options.resDir.empty()) {
        if (ResourceRoot::holdsResources(options.resDir)) {
            return withSeparator(options.resDir);
        }
        std::fprintf(stderr, "hearthward: --res %s: no %s there, so no game resources\n",
                     options.resDir.c_str(), ResourceRoot::kMarker);
        return {};
    }
    if (!defaults.resourceRoot.empty()) {
        return withSeparator(defaults.resourceRoot);
    }
    std::string places;
    for (const std::string& place : defaults.lookedIn) {
        places += (places.empty() ? "" : ", ") + place;
    }
    std::fprintf(stderr,
                 "hearthward: cannot find the game's resources (looked in %s); name them with "
                 "--res DIR\n",
                 places.empty() ? "no folder" : places.c_str());
    return {};
}

void setUpFiles(const std::string& resourceRoot, const std::string& dataDir) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(resourceRoot);
    files.setWritablePath(withSeparator(dataDir));
    engine::UserDefault::getInstance().open(files.getWritablePath() + "UserDefault.xml");
}

// Everything is written and every scene has left before the window and its services go.
void shutDown() {
    // Transfers in flight are dropped before the director and its task queue go.
    engine::HttpClient::setInstance(nullptr);
    engine::UserDefault::getInstance().flush();
    engine::Director::getInstance().reset();
}

// The recording or the replay of this run, if it has one: begun straight after the launch,
// ended before the shutdown.
class ReplayRun {
public:
    ReplayRun(const LaunchOptions& options, std::optional<ReplayFile> file, bool inWindow)
        : options_(options), file_(std::move(file)), inWindow_(inWindow) {}

    bool isReplay() const { return player_ != nullptr; }

    // Settles the battle's start and, for a replay, opens its level; 0, or the exit status of a
    // run that cannot go on.
    int begin() {
        if (file_) {
            return beginReplay();
        }
        const int levels = LevelStart::firstPageLevelCount();
        if (options_.record.empty() || options_.level > levels) {
            return 0;
        }
        recorder_ = std::make_unique<ReplayRecorder>(options_.record,
                                                     ReplayBattle::startingPoint(options_.level));
        if (!recorder_->isOpen()) {
            std::fprintf(stderr, "hearthward: cannot record: %s\n", recorder_->getError().c_str());
            return 1;
        }
        HotKeys::setPressObserver(
            [recorder = recorder_.get()](char key) { recorder->recordKey(key); });
        return 0;
    }

    // Runs the frames of a headless replay until it has ended.
    void runHeadless() {
        engine::Director& director = engine::Director::getInstance();
        while (player_->getStatus() == ReplayPlayer::Status::Playing) {
            director.mainLoop(kFrame);
        }
    }

    // Writes the end of a recording, or says how the replay went; the run's exit status.
    int end(int status) {
        HotKeys::setPressObserver(nullptr);
        if (recorder_) {
            recorder_->finish();
            if (!recorder_->getError().empty()) {
                std::fprintf(stderr, "hearthward: the replay was not fully written: %s\n",
                             recorder_->getError().c_str());
                status = status == 0 ? 1 : status;
            }
        }
        if (player_ && status == 0) {
            status = report();
        }
        player_.reset();
        recorder_.reset();
        return status;
    }

private:
    int beginReplay() {
        if (std::string refusal = ReplayBattle::prepare(*file_); !refusal.empty()) {
            std::fprintf(stderr, "hearthward: %s: %s\n", options_.replay.c_str(), refusal.c_str());
            return kDivergedStatus;
        }
        engine::Director& director = engine::Director::getInstance();
        const unsigned framesAtStart = director.getTotalFrames();
        const int level = file_->level;
        player_ = std::make_unique<ReplayPlayer>(std::move(*file_));
        player_->setKeyPress([](char key) { HotKeys::press(key); });
        player_->setEnded([this, &director, framesAtStart] {
            // The frame running now is drawn too.
            framesToEnd_ = director.getTotalFrames() - framesAtStart + 1;
            if (inWindow_) {
                endWindowLoop();
            }
        });
        return GameRunner::startLevel(level) ? 0 : kDivergedStatus;
    }

    // The replay's verdict on stdout (finished) or stderr (diverged, or closed early); the status.
    int report() const {
        const ReplayPlayer& player = *player_;
        const unsigned frames = framesToEnd_;
        switch (player.getStatus()) {
            case ReplayPlayer::Status::Finished:
                std::printf("hearthward: %s: %lu ticks in %u frames, final hash %s\n",
                            player.getMessage().c_str(), player.getTicksPlayed(), frames,
                            ReplayCodec::hashText(player.getLastHash()).c_str());
                return 0;
            case ReplayPlayer::Status::Diverged:
                std::fprintf(stderr, "hearthward: %s\n", player.getMessage().c_str());
                return kDivergedStatus;
            case ReplayPlayer::Status::Playing:
                break;
        }
        std::fprintf(stderr, "hearthward: the window closed at tick %lu, before the replay ended\n",
                     player.getTicksPlayed());
        return 1;
    }

    const LaunchOptions& options_;
    std::optional<ReplayFile> file_;
    bool inWindow_ = false;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    unsigned framesToEnd_ = 0;
};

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

    const std::string resourceRoot = chooseResourceRoot(options, defaults);
    if (resourceRoot.empty()) {
        return 1;
    }

    std::optional<ReplayFile> replayFile;
    std::optional<ThrowAwayDataDir> replayDir;
    std::string dataDir = options.dataDir.empty() ? GameRunner::defaultDataDir() : options.dataDir;
    if (!options.replay.empty()) {
        replayFile = readReplay(options.replay);
        if (!replayFile) {
            return 2;
        }
        replayDir.emplace();
        if (replayDir->path().empty()) {
            std::fprintf(stderr, "hearthward: no throw-away data directory can be made\n");
            return 1;
        }
        dataDir = replayDir->path();
    }
    const bool replaying = replayFile.has_value();
    // A recorded battle is a function of its inputs alone: no web answer may arrive in it, so
    // the recording HTTP client (which never answers) stays in place.
    const bool offline = replaying || !options.record.empty();

    setUpFiles(resourceRoot, dataDir);
    HttpClientData::getInstance()->setApiBaseUrl(ApiEndpoints::chooseBaseUrl(options.apiUrl));
    if (!offline) {
        engine::HttpClient::setInstance(std::make_unique<engine::CurlHttpClient>(
            engine::Director::getInstance().getMainThreadQueue()));
    }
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
        // Nothing reads a headless run's drawing, so its frames only update the game, and no
        // picture is decoded.
        engine::TextureCache::getInstance().setDecodingDeferred(true);
        application.setViewFactory([](const std::string&) {
            auto backend = std::make_unique<engine::HeadlessBackend>(engine::Size{2048, 1536});
            backend->setDrawing(false);
            return backend;
        });
    }
    application.initGLContextAttrs();
    application.applicationDidFinishLaunching();
    engine::Director::getInstance().setTicksPerFrame(options.speed);
    if (options.seed) {
        GameManager::getInstance()->seedBattles(*options.seed);
    }

    ReplayRun replayRun(options, std::move(replayFile), window.has_value());
    int status = replayRun.begin();
    if (status != 0) {
        // Nothing to run.
    } else if (!replaying && options.level > 0 && !startLevel(options.level)) {
        status = 2;
    } else if (window) {
        status = window->run(options);
    } else if (replayRun.isReplay()) {
        replayRun.runHeadless();
    } else {
        runHeadless(options);
    }
    status = replayRun.end(status);

    shutDown();
    // The window's services go before the window, which goes with the application.
    window.reset();
    AppEntry::finish();
    return status;
}
