#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/ReplayFile.h"

// What a recording and its replay share: the point a replayed battle starts from (versions,
// level, seed, the settings store's entries), and the state hash with
// the HUD's outcome in it. Both sides begin the same way, straight after the launch: settle the
// settings and the seed, then open the level (LevelStart), so that tick 0 of both is the loading
// scene's first.
class ReplayBattle {
public:
    // A hash every second of battle.
    static constexpr unsigned long kCheckpointInterval = 60;

    // The start of a recording of `level` from this moment. The battle generator starts over
    // from its seed, as a replay's does.
    static ReplayFile startingPoint(int level);
    // Empty when this build can play `file`; else what differs, for the player to read.
    static std::string versionMismatch(const ReplayFile& file);
    // Makes the settings store hold exactly `settings` and seeds the battle generator.
    static void restoreStart(const ReplayFile& file);

    // The battle on screen, hashed; the hash of an empty battle when none is.
    static std::uint64_t stateHash();
};
