#pragma once

#include <memory>
#include <string>

namespace engine {

// Background music and sound effects. The backend installs an implementation at start-up
// (recording when headless, SDL_mixer in a window).
class Audio {
public:
    virtual ~Audio() = default;

    static Audio& getInstance();
    static void setInstance(std::unique_ptr<Audio> audio);

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    // Stops the music; its data stays loaded unless `releaseData` is set.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    virtual unsigned playEffect(const std::string& path, bool loop, float volume) = 0;
};

}  // namespace engine
