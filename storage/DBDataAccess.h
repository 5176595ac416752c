#pragma once

#include <memory>

#include "battle/LevelInfo.h"
#include "battle/LevelMonster.h"
#include "battle/MonsterInfo.h"
#include "battle/PageInfo.h"
#include "battle/TowerInfo.h"
#include "storage/AdInfo.h"
#include "storage/AppItemInfo.h"
#include "storage/DBRowSet.h"
#include "util/Singleton.h"

// The game's tables as records: one fixed query per kind of record, the replacement of the
// downloaded tables, the merge of downloaded wave rows and the default app item.
class DBDataAccess : public Singleton<DBDataAccess> {
public:
    virtual ~DBDataAccess() = default;

    PageList getPageList();
    LevelList getLevelList(int pageId);
    // A default record when the level does not exist.
    LevelInfo getLevelInfo(int pageId, int levelNum);
    // 50 when the page has no level in use.
    int getMaxLevelNum(int pageId);
    TowerList getTowerList(int towerType);
    MonsterList getMonsterList();
    LevelMonsterList getLevelMonsterList(int pageId, int levelNum);
    AppItemList getAppItemList();
    AdList getAdList();
    // True when app_items is empty and needs its default row.
    bool isInitItem();

    // Bulk replacement inside a batch; an empty list leaves its table as it is. All or nothing:
    // when any row fails, endBatchBaseData() rolls every table back and returns false.
    void beginBatchBaseData();
    void addPageData(const PageList& list);
    void addLevelData(const LevelList& list);
    void addTowerData(const TowerList& list);
    void addMonsterData(const MonsterList& list);
    bool endBatchBaseData();

    // Downloaded wave rows are staged in a temporary table and merged by id; all or nothing, as
    // the base data.
    void beginBatchLevelMonsterData();
    void deleteLevelMonsterTempData();
    void addLevelMonsterTempWithInfo(const LevelMonster& row);
    void addLevelMonsterData();
    bool endBatchLevelMonsterData();

    void deleteAdData();
    void addAdData(const AdList& list);
    void deleteItemData();
    void addItemData(const AppItemList& list);
    void initItemData();

    PageInfo mapToPageInfo(const DBRow& row);
    LevelInfo mapToLevelInfo(const DBRow& row);
    TowerInfo mapToTowerInfo(const DBRow& row);
    MonsterInfo mapToMonsterInfo(const DBRow& row);
    LevelMonster mapToLevelMonster(const DBRow& row);
    AdInfo mapToAdInfo(const DBRow& row);
    AppItemInfo mapToAppItemInfo(const DBRow& row);

private:
    DBDataAccess() = default;
    friend class Singleton<DBDataAccess>;
};
