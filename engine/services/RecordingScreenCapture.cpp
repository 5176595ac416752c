/*
 * Appends each path to capturedPaths, repeats included, and returns the preset result.
 */
#include "engine/services/RecordingScreenCapture.h"

namespace engine {

bool RecordingScreenCapture::capture(const std::string& path) {
    capturedPaths.push_back(path);
    return result;
}

}  // namespace engine
