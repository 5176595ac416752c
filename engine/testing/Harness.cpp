/*
 * Prepares the process-wide singletons for one test and takes them down afterwards. The
 * constructor points logging, files, settings and services at temporary or recording ones before
 * the director gets its backend; the destructor detaches the director, services and log, and
 * deletes the temporary tree last. In between, touches go straight to the event dispatcher and
 * step() runs the main loop frame by frame. Since this state belongs to the whole process, two
 * harnesses must not be alive at once.
 */
#include "engine/testing/Harness.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/FileUtils.h"
#include "engine/base/Director.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/services/UserDefault.h"

namespace engine::testing {
namespace {

std::string makeTemporaryDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hearthward-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place and creates the directory, so it needs a writable
    // string, which then holds the real name.
    if (!mkdtemp(pattern.data())) {
        return {};
    }
    return pattern;
}

}  // namespace

Harness::Harness(Size frameSize) : backend_(frameSize) {
    // Every test that draws checks each subtree box the culling relies on.
    backend_.getHeadlessRenderer().setCheckingSubtreeBoxes(true);
    // The sink holds this harness, so the destructor has to replace it before logLines_ is gone.
    setLogSink([this](const std::string& line) { logLines_.push_back(line); });

    baseDir_ = makeTemporaryDirectory();
    writableDir_ = baseDir_ + "/writable/";
    resourceRoot_ = baseDir_ + "/res/";
    std::filesystem::create_directories(writableDir_);
    std::filesystem::create_directories(resourceRoot_);

    FileUtils& files = FileUtils::getInstance();
    previousResourceRoot_ = files.getResourceRoot();
    previousSearchPaths_ = files.getSearchPaths();
    previousWritablePath_ = files.getWritablePath();
    files.setResourceRoot(resourceRoot_);
    files.setSearchPaths({});
    files.setWritablePath(writableDir_);
    // Opened explicitly because UserDefault keeps the path it already has: a second harness in the
    // same process would otherwise go on with the first one's file.
    UserDefault::getInstance().open(writableDir_ + "UserDefault.xml");

    Director& director = Director::getInstance();
    director.reset();
    installRecordingServices();
    director.setBackend(&backend_);
    // The default frame of 2048 x 1536 is twice this size both ways, so one design point covers
    // two pixels.
    director.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    director.setContentScaleFactor(2.0f);
}

Harness::~Harness() {
    Director& director = Director::getInstance();
    director.reset();
    // backend_ is a member and dies after this body, so the director has to let go of it here.
    director.setBackend(nullptr);
    // Drained while the recording services are still installed, so objects released here still
    // find them.
    AutoreleasePool::getInstance().drain();
    removeRecordingServices();
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(previousResourceRoot_);
    files.setSearchPaths(previousSearchPaths_);
    if (!previousWritablePath_.empty()) {
        files.setWritablePath(previousWritablePath_);
    }
    setLogSink({});
    std::error_code ignored;
    // The error_code form reports a failed removal without throwing; an exception leaving a
    // destructor would end the process.
    std::filesystem::remove_all(baseDir_, ignored);
}

// Fresh ones for every harness: nothing a test recorded reaches the next test.
void Harness::installRecordingServices() {
    auto audio = std::make_unique<RecordingAudio>();
    // The pointer has to be read before the move empties the unique_ptr; the same order holds for
    // each service below.
    audio_ = audio.get();
    Audio::setInstance(std::move(audio));
    auto http = std::make_unique<RecordingHttpClient>(Director::getInstance().getMainThreadQueue());
    http_ = http.get();
    HttpClient::setInstance(std::move(http));
    auto urlOpener = std::make_unique<RecordingUrlOpener>();
    urlOpener_ = urlOpener.get();
    UrlOpener::setInstance(std::move(urlOpener));
    auto alertBox = std::make_unique<RecordingAlertBox>();
    alertBox_ = alertBox.get();
    AlertBox::setInstance(std::move(alertBox));
    auto screenCapture = std::make_unique<RecordingScreenCapture>();
    screenCapture_ = screenCapture.get();
    ScreenCapture::setInstance(std::move(screenCapture));
    auto windowMode = std::make_unique<RecordingWindowMode>();
    windowMode_ = windowMode.get();
    WindowMode::setInstance(std::move(windowMode));
}

// Each service falls back to a new recording one when next asked for.
void Harness::removeRecordingServices() {
    Audio::setInstance(nullptr);
    HttpClient::setInstance(nullptr);
    UrlOpener::setInstance(nullptr);
    AlertBox::setInstance(nullptr);
    ScreenCapture::setInstance(nullptr);
    WindowMode::setInstance(nullptr);
}

void Harness::advance(double seconds) {
    // Rounding keeps a product that lands just under a whole number from losing a frame. 0.02 s
    // gives 1.2 and runs one frame; 0.008 s gives 0.48 and runs none.
    step(static_cast<int>(std::lround(seconds * 60.0)));
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance().mainLoop(kFrame);
    }
}

// No frame runs between press and release. A test of something that needs time in between has to
// call touchDown(), step() and touchUp() itself.
void Harness::tap(Vec2 point, int id) {
    touchDown(point, id);
    touchUp(point, id);
}

void Harness::touchDown(Vec2 point, int id) {
    Director::getInstance().getEventDispatcher().dispatchTouchBegan(id, point);
}

void Harness::touchMove(Vec2 point, int id) {
    Director::getInstance().getEventDispatcher().dispatchTouchMoved(id, point);
}

void Harness::touchUp(Vec2 point, int id) {
    Director::getInstance().getEventDispatcher().dispatchTouchEnded(id, point);
}

bool Harness::logContains(const std::string& text) const {
    // Looks within one logged line at a time, so a text spread over two lines is not found.
    for (const auto& line : logLines_) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Harness::writeResource(const std::string& relativePath, const std::string& contents) const {
    std::filesystem::path path = std::filesystem::path(resourceRoot_) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode writes the bytes unchanged, and an existing file of that name is replaced.
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

}  // namespace engine::testing
