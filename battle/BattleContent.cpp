/*
 * Gathers the database rows that one battle level depends on, and puts such a set back in place of
 * the stored ones. Reading takes record ids from DBDataAccess and then fetches the raw rows for
 * them, so the columns stay as stored and the rows follow the order of the record lists. Writing
 * first checks the table and column names of every row, then deletes the old rows and inserts the
 * given ones in one DBUtil batch, whose end decides the result.
 */
#include "battle/BattleContent.h"

#include <algorithm>
#include <map>

#include "battle/TowerKind.h"
#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/SqlText.h"
#include "util/NumberText.h"

namespace {

// The battle's records say which rows it read; the rows themselves come by id, as stored.
void appendById(const char* table, const std::vector<int>& ids, std::vector<ContentRow>& rows) {
    if (ids.empty()) {
        return;
    }
    std::string list;
    for (int id : ids) {
        list += (list.empty() ? "" : ",") + NumberText::fromInt(id);
    }
    // The query promises no row order, so the rows are indexed by id and then picked in the order
    // of ids. The pointers refer into found, so it must stay unchanged while they are used.
    std::map<std::string, const DBRow*> byId;
    const DBRowSet found = DBUtil::getInstance()->searchData(std::string("select * from ") + table +
                                                             " where id in (" + list + ")");
    for (const DBRow& row : found) {
        if (auto id = row.find("id"); id != row.end()) {
            byId.emplace(id->second, &row);
        }
    }
    for (int id : ids) {
        // An id without a row is passed over, and one listed twice adds its row twice.
        if (auto row = byId.find(NumberText::fromInt(id)); row != byId.end()) {
            rows.push_back({table, {row->second->begin(), row->second->end()}});
        }
    }
}

template <typename Record>
std::vector<int> idsOf(const std::vector<Record>& records) {
    std::vector<int> ids;
    for (const Record& record : records) {
        ids.push_back(record.id);
    }
    return ids;
}

// Names go into the SQL bare and only the values are quoted, so call this just for rows that
// passed isWritable.
std::string insertStatement(const ContentRow& row) {
    std::string names;
    std::string values;
    for (const auto& [name, value] : row.columns) {
        names += (names.empty() ? "" : ",") + name;
        values += (values.empty() ? "" : ",") + SqlText::quote(value);
    }
    return "insert or replace into " + row.table + " (" + names + ") values (" + values + ")";
}

bool isWritable(const ContentRow& row) {
    return BattleContent::isContentTable(row.table) && !row.columns.empty() &&
           std::all_of(row.columns.begin(), row.columns.end(),
                       [](const auto& column) { return BattleContent::isPlainName(column.first); });
}

}  // namespace

bool BattleContent::isContentTable(const std::string& table) {
    return std::find(kTables.begin(), kTables.end(), table) != kTables.end();
}

bool BattleContent::isPlainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

std::vector<ContentRow> BattleContent::read(int pageId, int levelNum) {
    DBDataAccess& data = *DBDataAccess::getInstance();
    std::vector<ContentRow> rows;
    // The battle reads its own level's row and the page's level count (the last level's win ends
    // the page), so every level row of the page in use goes with it.
    appendById(kLevelTable, idsOf(data.getLevelList(pageId)), rows);
    appendById(kWaveTable, idsOf(data.getLevelMonsterList(pageId, levelNum)), rows);
    for (int kind :
         {TowerKind::kArrow, TowerKind::kTurret, TowerKind::kThunder, TowerKind::kVenom}) {
        appendById(kTowerTable, idsOf(data.getTowerList(kind)), rows);
    }
    appendById(kMonsterTable, idsOf(data.getMonsterList()), rows);
    return rows;
}

bool BattleContent::write(int pageId, int levelNum, const std::vector<ContentRow>& rows) {
    // Checked before the batch opens, so that a bad name leaves the database untouched.
    if (!std::all_of(rows.begin(), rows.end(), isWritable)) {
        return false;
    }
    const std::string page = " where page_id = " + NumberText::fromInt(pageId);
    const std::string level = page + " and level_num = " + NumberText::fromInt(levelNum);
    DBUtil& db = *DBUtil::getInstance();
    // The deletes differ in reach: level rows go for the whole page, wave rows for one level,
    // tower and monster rows entirely. They must come before the inserts, which they would
    // otherwise wipe out.
    db.beginBatch();
    db.batchData(std::string("delete from ") + kLevelTable + page);
    db.batchData(std::string("delete from ") + kWaveTable + level);
    db.batchData(std::string("delete from ") + kTowerTable);
    db.batchData(std::string("delete from ") + kMonsterTable);
    for (const ContentRow& row : rows) {
        db.batchData(insertStatement(row));
    }
    return db.endBatch();
}
