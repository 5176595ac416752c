/*
 * Reaches the shared audio service through ServiceInstance, with a factory for RecordingAudio;
 * setInstance hands over ownership of a replacement.
 */
#include "engine/services/Audio.h"

#include "engine/services/RecordingAudio.h"
#include "engine/services/ServiceInstance.h"

namespace engine {

Audio& Audio::getInstance() {
    return ServiceInstance<Audio>::get([] { return std::make_unique<RecordingAudio>(); });
}

void Audio::setInstance(std::unique_ptr<Audio> audio) {
    ServiceInstance<Audio>::set(std::move(audio));
}

}  // namespace engine
