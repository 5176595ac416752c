#pragma once

#include <string>

// Sound effects by id and background music, obeying the player's sound and music switches and
// volumes, which are read afresh at every call.
class TolvaSoundUtil {
public:
    static void playSound(int id);
    static void playMusic(int id);
    static void stopMusic();
    static void pauseMusic();
    static void resumeMusic();
    // Sets the music to the player's stored volume, at once.
    static void applyMusicVolume();
    static void preloadSound();
    static void playSoundWithPath(const std::string& path);
    static void preloadSoundWithPath(const std::string& path);
    static void stopSound(int id);
};
