#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/ReplayFile.h"

// What a recording and its replay share: the point a replayed battle starts from (versions,
// level, seed, the content the battle reads, the settings store's entries), and the state hash
// with the HUD's outcome in it. Both sides begin the same way, straight after the launch: settle
// the content, the settings and the seed, then open the level (LevelStart), so that tick 0 of
// both is the loading scene's first.
class ReplayBattle {
public:
    // A hash every second of battle.
    static constexpr unsigned long kCheckpointInterval = 60;

    // The start of a recording of `level` from this moment. The battle generator starts over
    // from its seed, as a replay's does.
    static ReplayFile startingPoint(int level);
    // Settles the start of `file`'s battle in this installation: the rows it carries written
    // over the content tables, the settings store holding exactly its settings, the battle
    // generator seeded. Empty when the battle can be played; else why not, for the player to
    // read. A file that names its content and does not carry it plays on the installation's own
    // content only when that has the same fingerprint.
    static std::string prepare(const ReplayFile& file);
    // A divergence in the words to show for `file`. A file of the first format names no content,
    // so its divergence may come from other content: it says so, and when the settings it
    // restored show a download, it says the replay was recorded on other content.
    static std::string divergence(const ReplayFile& file, const std::string& message);

    // The battle on screen, hashed; the hash of an empty battle when none is.
    static std::uint64_t stateHash();

private:
    // Empty when this build can play `file`; else what differs.
    static std::string versionMismatch(const ReplayFile& file);
    // Makes the settings store hold exactly `file`'s settings and seeds the battle generator.
    static void restoreStart(const ReplayFile& file);
};
