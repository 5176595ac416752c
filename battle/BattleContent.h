#pragma once

#include <array>
#include <string>
#include <vector>

#include "storage/ContentRow.h"

// The content a battle of one level reads from game.db: the level rows of its page (its own,
// and the others for the page's level count), its wave rows and the tower and monster rows in
// use, exactly as the battle's own queries select them. A recording
// carries these rows so that its replay can put them in place of whatever the replaying
// installation holds.
class BattleContent {
public:
    static constexpr const char* kLevelTable = "t_tf_level";
    static constexpr const char* kWaveTable = "t_tf_level_monster";
    static constexpr const char* kTowerTable = "t_tf_tower";
    static constexpr const char* kMonsterTable = "t_tf_monster";
    static constexpr std::array<const char*, 4> kTables = {kLevelTable, kWaveTable, kTowerTable,
                                                           kMonsterTable};

    static bool isContentTable(const std::string& table);
    // Letters, digits and '_': a name that can stand in SQL as it is.
    static bool isPlainName(const std::string& name);

    // The rows in the order the battle's queries give them: the page's levels, the level's
    // waves, towers by kind, monsters.
    static std::vector<ContentRow> read(int pageId, int levelNum);
    // Makes the battle of the level read exactly `rows`: the page's level rows, the level's waves
    // and every tower and monster row are replaced by them, all or nothing. False, changing
    // nothing, when a row names another table or column or cannot be stored.
    static bool write(int pageId, int levelNum, const std::vector<ContentRow>& rows);
};
