/*
 * Repeats count too: asking for the current mode is recorded again.
 */
#include "engine/services/RecordingWindowMode.h"

namespace engine {

void RecordingWindowMode::setFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    requests_.push_back(fullscreen);
}

}  // namespace engine
