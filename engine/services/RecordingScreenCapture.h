#pragma once

#include <string>
#include <vector>

#include "engine/services/ScreenCapture.h"

namespace engine {

// Headless screen capture: remembers the paths asked for and writes nothing, so by default it
// reports that no file was written; a test sets `result` to act as if one had been.
class RecordingScreenCapture : public ScreenCapture {
public:
    bool capture(const std::string& path) override;

    std::vector<std::string> capturedPaths;
    bool result = false;
};

}  // namespace engine
