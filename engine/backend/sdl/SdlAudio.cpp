/*
 * Plays music and effects through one mixer, opened by create() and closed by the destructor. Play
 * and preload calls go through music() or effect(), which load a file on first use and keep the
 * pointer, or null after a failure, in a map that owns it. currentMusic_ names the track last
 * started, so that a stop can release its data.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;
// Enough for every tower of a crowded battle firing at once, with its hits and deaths.
constexpr int kMixingChannels = 64;

// Clamping comes first, so 1.5 gives the mixer's full 128, and 0.5 gives 64.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlAudio: no audio: %s", SDL_GetError());
        return nullptr;
    }
    // A missing MP3 decoder is only logged, since other formats can still play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("SdlAudio: no MP3 decoder: %s", Mix_GetError());
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        log("SdlAudio: no audio device: %s", Mix_GetError());
        // Undoes the earlier steps here, because no object exists yet whose destructor would.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMixingChannels);
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

// Playback stops first, then the data is freed while the mixer is still open, and the libraries
// close in the reverse order of create().
SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : effects_) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    for (auto& [path, track] : music_) {
        if (track) {
            Mix_FreeMusic(track);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudio::music(const std::string& path) {
    if (auto it = music_.find(path); it != music_.end()) {
        return it->second;
    }
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    Mix_Music* loaded = fullPath.empty() ? nullptr : Mix_LoadMUS(fullPath.c_str());
    if (!loaded) {
        log("SdlAudio: music %s cannot be read: %s", path.c_str(),
            fullPath.empty() ? "not found" : Mix_GetError());
    }
    // A failure is stored too, so later calls for this path return null without searching for the
    // file or logging again.
    music_[path] = loaded;
    return loaded;
}

Mix_Chunk* SdlAudio::effect(const std::string& path) {
    if (auto it = effects_.find(path); it != effects_.end()) {
        return it->second;
    }
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    Mix_Chunk* loaded = fullPath.empty() ? nullptr : Mix_LoadWAV(fullPath.c_str());
    if (!loaded) {
        log("SdlAudio: effect %s cannot be read: %s", path.c_str(),
            fullPath.empty() ? "not found" : Mix_GetError());
    }
    effects_[path] = loaded;
    return loaded;
}

void SdlAudio::preloadBackgroundMusic(const std::string& path) {
    music(path);
}

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* track = music(path);
    if (!track) {
        return;
    }
    // For music the number is the total of plays, so 1 means once; -1 repeats until stopped.
    if (Mix_PlayMusic(track, loop ? -1 : 1) != 0) {
        log("SdlAudio: music %s does not play: %s", path.c_str(), Mix_GetError());
        return;
    }
    currentMusic_ = path;
}

void SdlAudio::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    // Without releaseData the name is kept, so a later stop can still release the track. An erased
    // track is read again at its next play.
    if (releaseData && !currentMusic_.empty()) {
        if (auto it = music_.find(currentMusic_); it != music_.end()) {
            if (it->second) {
                Mix_FreeMusic(it->second);
            }
            music_.erase(it);
        }
        currentMusic_.clear();
    }
}

void SdlAudio::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    // The mixer reports paused music as playing, so the pause is checked separately.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudio::preloadEffect(const std::string& path) {
    effect(path);
}

unsigned SdlAudio::playEffect(const std::string& path, bool loop, float volume) {
    Mix_Chunk* chunk = effect(path);
    if (!chunk) {
        return 0;
    }
    // The volume is set on a free channel before it starts, so no sample plays too loud.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        // Every channel is busy: the sound is dropped, as a crowded mixer would.
        return 0;
    }
    Mix_Volume(channel, mixerVolume(volume));
    // For effects the number is of extra repeats, so 0 plays the chunk once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log("SdlAudio: effect %s does not play: %s", path.c_str(), Mix_GetError());
        return 0;
    }
    // Ids start at 1, which leaves 0 to mean that nothing was played; they are not channel
    // numbers.
    return nextEffectId_++;
}

bool SdlAudio::isMusicLoaded(const std::string& path) const {
    auto it = music_.find(path);
    return it != music_.end() && it->second != nullptr;
}

bool SdlAudio::isEffectLoaded(const std::string& path) const {
    auto it = effects_.find(path);
    return it != effects_.end() && it->second != nullptr;
}

}  // namespace engine
