#pragma once

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Geometry.h"
#include "engine/services/RecordingAlertBox.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/RecordingScreenCapture.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/RecordingWindowMode.h"

namespace engine::testing {

// Boots the director on the headless backend with fresh temporary writable and resource
// directories, fresh recording services (audio, HTTP, URL opener, alert box, screen capture) and
// a captured log, and drives it on the virtual clock. Everything is torn down and the director
// reset when the harness goes away.
class Harness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit Harness(Size frameSize = {2048, 1536});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Runs whole 1/60 s frames covering `seconds` (rounded to the nearest frame).
    void advance(double seconds);
    void step(int frames = 1);

    // Touches in design points.
    void tap(Vec2 point, int id = 0);
    void touchDown(Vec2 point, int id = 0);
    void touchMove(Vec2 point, int id = 0);
    void touchUp(Vec2 point, int id = 0);

    HeadlessBackend& backend() { return backend_; }
    RecordingAudio& audio() { return *audio_; }
    RecordingHttpClient& http() { return *http_; }
    RecordingUrlOpener& urlOpener() { return *urlOpener_; }
    RecordingAlertBox& alertBox() { return *alertBox_; }
    RecordingScreenCapture& screenCapture() { return *screenCapture_; }
    RecordingWindowMode& windowMode() { return *windowMode_; }
    const std::vector<std::string>& logLines() const { return logLines_; }
    bool logContains(const std::string& text) const;
    void clearLog() { logLines_.clear(); }

    const std::string& writableDir() const { return writableDir_; }
    const std::string& resourceRoot() const { return resourceRoot_; }
    // Writes a file under the resource root, creating folders as needed.
    void writeResource(const std::string& relativePath, const std::string& contents) const;

private:
    void installRecordingServices();
    static void removeRecordingServices();

    HeadlessBackend backend_;
    RecordingAudio* audio_ = nullptr;
    RecordingHttpClient* http_ = nullptr;
    RecordingUrlOpener* urlOpener_ = nullptr;
    RecordingAlertBox* alertBox_ = nullptr;
    RecordingScreenCapture* screenCapture_ = nullptr;
    RecordingWindowMode* windowMode_ = nullptr;
    std::vector<std::string> logLines_;
    std::string baseDir_;
    std::string writableDir_;
    std::string resourceRoot_;
    std::string previousResourceRoot_;
    std::vector<std::string> previousSearchPaths_;
    std::string previousWritablePath_;
};

}  // namespace engine::testing
