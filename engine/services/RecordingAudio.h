#pragma once

#include <string>
#include <vector>

#include "engine/services/Audio.h"

namespace engine {

// Headless audio: plays nothing and remembers what it was asked, for tests to read.
// `currentMusic` keeps the last track until a stop releases its data. Effect ids count from 1.
class RecordingAudio : public Audio {
public:
    enum class MusicState { Stopped, Playing, Paused };
    struct Effect {
        std::string path;
        bool loop = false;
        float volume = 1.0f;
    };

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    bool isBackgroundMusicPlaying() const override;
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float volume) override;

    std::vector<std::string> preloadedMusic;
    std::vector<std::string> preloadedEffects;
    std::vector<std::string> playedMusic;
    std::vector<Effect> playedEffects;
    std::string currentMusic;
    bool musicLooping = false;
    MusicState musicState = MusicState::Stopped;
    float musicVolume = 1.0f;
    int stopCount = 0;
};

}  // namespace engine
