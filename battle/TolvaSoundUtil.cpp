/*
 * Turns sound and music ids into files and hands them to the engine's audio, scaled by the
 * player's stored volume. Effects go from playSound through the id table, or a random draw for
 * monster deaths, to playSoundWithPath, which works out the volume anew for each play. Music
 * differs: its volume is set on the audio engine by applyMusicVolume and stays there, so playMusic
 * does not pass one.
 */
#include "battle/TolvaSoundUtil.h"

#include <map>

#include "battle/GameManager.h"
#include "engine/services/Audio.h"
#include "storage/UserDefaultUtil.h"
#include "util/Config.h"
#include "util/TolvaCommentUtil.h"

namespace {

// At the player's full volume.
constexpr float kEffectVolume = 0.6f;
constexpr float kMusicVolume = 1.0f;
constexpr float kFullVolume = 100;

// A stored volume of 50 gives 0.6 * 50 / 100 = 0.3.
float effectVolume() {
    return kEffectVolume * static_cast<float>(UserDefaultUtil::getSoundVolume()) / kFullVolume;
}
// How many numbered files there are of each sort, counted from 1. Both the random draw and the
// preloading run up to these numbers, so they must match the files.
constexpr int kMonsterDeathSounds = 23;
constexpr int kBattleTracks = 6;

// Ids with handling of their own, absent from the table of effects: 21 and 23 are caught in
// playSound, while 0 and 12 mean something only to playMusic.
constexpr int kMonsterDeathId = 21;
constexpr int kVibrateId = 23;
constexpr int kMenuMusicId = 0;
constexpr int kBattleMusicId = 12;

constexpr const char* kMenuMusic = "sound/background.mp3";

const std::map<int, const char*>& effectFiles() {
    // Built at the first call and then shared, so an iterator from one call can be compared with
    // end() from another.
    static const std::map<int, const char*> files = {
        {1, SOUND_FILE_FAIL},           {2, SOUND_FILE_SUCCESS},
        {3, SOUND_FILE_SKILL_ICE},      {4, SOUND_FILE_ONCLICK},
        {5, SOUND_FILE_SKILL_BOMB},     {6, SOUND_FILE_SKILL_BIGBOMB},
        {7, SOUND_FILE_READY_GO},       {8, SOUND_FILE_TIMER},
        {9, SOUND_FILE_LEVEL_SELECT},   {10, SOUND_FILE_LASTWAVE},
        {11, SOUND_FILE_RELIVE},        {13, SOUND_FILE_TOWER_ARROW},
        {14, SOUND_FILE_TOWER_THUNDER}, {15, SOUND_FILE_TOWER_TURRET},
        {16, SOUND_FILE_TOWER_VENOM},   {17, SOUND_FILE_TOWER_BUILD},
        {18, SOUND_FILE_TOWER_CANCEL},  {19, SOUND_FILE_TOWER_PROHIBIT},
        {20, SOUND_FILE_TOWER_UPGRADE}, {22, SOUND_FILE_MONSTER_PASS},
    };
    return files;
}

engine::Audio& audio() {
    return engine::Audio::getInstance();
}

// Drawn from the battle's generator, so a battle played again from its seed sounds the same.
int drawNumberUpTo(int count) {
    return GameManager::getInstance()->getBattleRandom().nextBelow(count) + 1;
}

std::string monsterDeathSound(int number) {
    return "sound/monster/Monster" + std::to_string(number) + ".mp3";
}

std::string battleTrack(int number) {
    return "sound/home/music_bg" + std::to_string(number) + ".mp3";
}

}  // namespace

void TolvaSoundUtil::playSound(int id) {
    // The vibration is asked for whatever the sound switch says.
    if (id == kVibrateId) {
        TolvaCommentUtil::playSystemSoundVibrate();
        return;
    }
    if (!UserDefaultUtil::isOpenSound()) {
        return;
    }
    if (id == kMonsterDeathId) {
        playSoundWithPath(monsterDeathSound(drawNumberUpTo(kMonsterDeathSounds)));
        return;
    }
    // An id that is not in the table plays nothing.
    auto file = effectFiles().find(id);
    if (file != effectFiles().end()) {
        playSoundWithPath(file->second);
    }
}

void TolvaSoundUtil::playMusic(int id) {
    // Stopped before the switch and the id are looked at, so the old track ends even when no new
    // one starts.
    audio().stopBackgroundMusic(false);
    if (!UserDefaultUtil::isOpenMusic()) {
        return;
    }
    if (id == kMenuMusicId) {
        audio().playBackgroundMusic(kMenuMusic, true);
    } else if (id == kBattleMusicId) {
        audio().playBackgroundMusic(battleTrack(drawNumberUpTo(kBattleTracks)), true);
    }
}

void TolvaSoundUtil::stopMusic() {
    audio().stopBackgroundMusic(false);
}

void TolvaSoundUtil::pauseMusic() {
    audio().pauseBackgroundMusic();
}

void TolvaSoundUtil::resumeMusic() {
    // Music paused and then switched off by the player stays silent here.
    if (UserDefaultUtil::isOpenMusic()) {
        audio().resumeBackgroundMusic();
    }
}

void TolvaSoundUtil::preloadSound() {
    audio().preloadBackgroundMusic(kMenuMusic);
    for (int number = 1; number <= kBattleTracks; ++number) {
        audio().preloadBackgroundMusic(battleTrack(number));
    }
    // playMusic sets no volume, so the stored one is put in place here, before a track is started.
    applyMusicVolume();

    // This list, the death sounds and the list below together cover the files playSound can play;
    // an effect added to the table needs an entry in one of the lists to be loaded ahead.
    for (const char* path :
         {SOUND_FILE_TOWER_VENOM, SOUND_FILE_TOWER_UPGRADE, SOUND_FILE_TOWER_BUILD,
          SOUND_FILE_TOWER_CANCEL, SOUND_FILE_TOWER_PROHIBIT, SOUND_FILE_SKILL_ICE,
          SOUND_FILE_SKILL_BOMB, SOUND_FILE_SKILL_BIGBOMB, SOUND_FILE_ONCLICK}) {
        preloadSoundWithPath(path);
    }
    for (int number = 1; number <= kMonsterDeathSounds; ++number) {
        preloadSoundWithPath(monsterDeathSound(number));
    }
    for (const char* path :
         {SOUND_FILE_MONSTER_PASS, SOUND_FILE_LEVEL_SELECT, SOUND_FILE_READY_GO, SOUND_FILE_TIMER,
          SOUND_FILE_TOWER_ARROW, SOUND_FILE_TOWER_THUNDER, SOUND_FILE_TOWER_TURRET,
          SOUND_FILE_LASTWAVE, SOUND_FILE_FAIL, SOUND_FILE_SUCCESS, SOUND_FILE_RELIVE}) {
        preloadSoundWithPath(path);
    }
}

// Applies the volume but not the sound switch, which playSound asks before it comes here.
void TolvaSoundUtil::playSoundWithPath(const std::string& path) {
    audio().playEffect(path, false, effectVolume());
}

// Needed again whenever the stored music volume changes, since a running track does not look it up
// itself.
void TolvaSoundUtil::applyMusicVolume() {
    audio().setBackgroundMusicVolume(
        kMusicVolume * static_cast<float>(UserDefaultUtil::getMusicVolume()) / kFullVolume);
}

void TolvaSoundUtil::preloadSoundWithPath(const std::string& path) {
    audio().preloadEffect(path);
}

void TolvaSoundUtil::stopSound(int /*id*/) {}
