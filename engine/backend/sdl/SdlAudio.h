#pragma once

#include <map>
#include <memory>
#include <string>

#include <SDL_mixer.h>

#include "engine/services/Audio.h"

namespace engine {

// Music and effects through SDL_mixer. Files are resource names; each is read once and kept
// (music until a stop releases it). A file that cannot be read logs one line and plays nothing.
class SdlAudio : public Audio {
public:
    // Null, with a log line, when no audio device can be opened.
    static std::unique_ptr<SdlAudio> create();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const std::string& path) override;
    // 0 when the effect could not be played.
    unsigned playEffect(const std::string& path, bool loop, float volume) override;

    bool isMusicLoaded(const std::string& path) const;
    bool isEffectLoaded(const std::string& path) const;

private:
    SdlAudio() = default;
    Mix_Music* music(const std::string& path);
    Mix_Chunk* effect(const std::string& path);

    // Null entries remember files that could not be read.
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> effects_;
    std::string currentMusic_;
    unsigned nextEffectId_ = 1;
};

}  // namespace engine
