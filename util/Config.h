/*
 * Gives the game one shared set of compile-time constants: names, build settings, sound paths, and
 * screen and frame figures. The version, web address and banner id come from HEARTHWARD_ macros,
 * which the build must define as strings or this header does not compile. Being inline, each
 * constant is a single object however many sources include it.
 */
#pragma once

// Process-wide configuration constants of the game.

inline constexpr const char* APP_NAME = "fendlyn";
// Text, not an int: arithmetic or a numeric comparison needs a conversion first.
inline constexpr const char* APP_NUMBER = "1310";
// The project version, set once in the build.
inline constexpr const char* APP_VERSION = HEARTHWARD_VERSION;

// Build settings.
inline constexpr const char* GAME_WEB_URL = HEARTHWARD_WEB_URL;
inline constexpr const char* ADMOB_BANNER_ID = HEARTHWARD_BANNER_ID;

inline constexpr const char* SOUND_FILE_MONSTER_PASS = "sound/monster/monster_pass.mp3";
inline constexpr const char* SOUND_FILE_TOWER_ARROW = "sound/tower/tower_arrow.mp3";
inline constexpr const char* SOUND_FILE_TOWER_THUNDER = "sound/tower/tower_thunder.mp3";
inline constexpr const char* SOUND_FILE_TOWER_TURRET = "sound/tower/tower_turret.mp3";
inline constexpr const char* SOUND_FILE_TOWER_VENOM = "sound/tower/tower_venom.mp3";
inline constexpr const char* SOUND_FILE_TOWER_UPGRADE = "sound/tower/tower_upgrade.mp3";
inline constexpr const char* SOUND_FILE_TOWER_BUILD = "sound/tower/tower_build.mp3";
inline constexpr const char* SOUND_FILE_TOWER_CANCEL = "sound/tower/tower_cancel.mp3";
inline constexpr const char* SOUND_FILE_TOWER_PROHIBIT = "sound/tower/tower_prohibit.mp3";
inline constexpr const char* SOUND_FILE_FAIL = "sound/fail.mp3";
inline constexpr const char* SOUND_FILE_SUCCESS = "sound/success.mp3";
inline constexpr const char* SOUND_FILE_RELIVE = "sound/relive.mp3";
inline constexpr const char* SOUND_FILE_SKILL_ICE = "sound/skill_ice.mp3";
inline constexpr const char* SOUND_FILE_SKILL_BOMB = "sound/skill_bomb.mp3";
inline constexpr const char* SOUND_FILE_SKILL_BIGBOMB = "sound/skill_bigbomb.mp3";
inline constexpr const char* SOUND_FILE_ONCLICK = "sound/onclick.mp3";
// The capital G belongs to the path; a case-sensitive file system treats readygo.mp3 as another
// file.
inline constexpr const char* SOUND_FILE_READY_GO = "sound/readyGo.mp3";
inline constexpr const char* SOUND_FILE_TIMER = "sound/timer.mp3";
inline constexpr const char* SOUND_FILE_LEVEL_SELECT = "sound/level_select.mp3";
inline constexpr const char* SOUND_FILE_LASTWAVE = "sound/lastwave.mp3";

// Screen.
inline constexpr float DESIGN_WIDTH = 1024;
inline constexpr float DESIGN_HEIGHT = 768;
inline constexpr float CONTENT_SCALE_FACTOR = 2.0f;
// About 0.01667. The 1.0 keeps the division in floating point; 1 / 60 would be an integer division
// and give 0.
inline constexpr double FRAME_INTERVAL = 1.0 / 60;
