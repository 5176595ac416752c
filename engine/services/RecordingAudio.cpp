/*
 * Records audio requests in lists and fields instead of playing sound. Pausing acts only on
 * playing music and resuming only on paused music, so a resume after a stop changes nothing.
 */
#include "engine/services/RecordingAudio.h"

#include <algorithm>

namespace engine {

void RecordingAudio::preloadBackgroundMusic(const std::string& path) {
    preloadedMusic.push_back(path);
}

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    playedMusic.push_back(path);
    currentMusic = path;
    musicLooping = loop;
    musicState = MusicState::Playing;
}

void RecordingAudio::stopBackgroundMusic(bool releaseData) {
    ++stopCount;
    musicState = MusicState::Stopped;
    // Without a release, currentMusic goes on naming the stopped track.
    if (releaseData) {
        currentMusic.clear();
    }
}

void RecordingAudio::pauseBackgroundMusic() {
    if (musicState == MusicState::Playing) {
        musicState = MusicState::Paused;
    }
}

void RecordingAudio::resumeBackgroundMusic() {
    if (musicState == MusicState::Paused) {
        musicState = MusicState::Playing;
    }
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    // Out-of-range volumes are pulled to the nearest end: 1.5 is stored as 1.
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
}

bool RecordingAudio::isBackgroundMusicPlaying() const {
    return musicState == MusicState::Playing;
}

void RecordingAudio::preloadEffect(const std::string& path) {
    preloadedEffects.push_back(path);
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop, float volume) {
    playedEffects.push_back({path, loop, volume});
    // The id is the list's new length, so the first effect recorded in an empty list gets 1.
    return static_cast<unsigned>(playedEffects.size());
}

}  // namespace engine
