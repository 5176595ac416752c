#pragma once

#include <memory>

#include "storage/AdInfo.h"
#include "storage/AppItemInfo.h"
#include "storage/DBRowSet.h"
#include "storage/LevelInfo.h"
#include "storage/LevelMonster.h"
#include "storage/MonsterInfo.h"
#include "storage/PageInfo.h"
#include "storage/TowerInfo.h"
#include "util/Singleton.h"

class WaveBatch;

// The game's tables as records: one fixed query per kind of record, the merge of downloaded
// base data and wave rows, and the default app item. Every write tells whether it was committed.
class DBDataAccess : public Singleton<DBDataAccess> {
public:
    virtual ~DBDataAccess();

    PageList getPageList();
    LevelList getLevelList(int pageId);
    // A default record when the level does not exist.
    LevelInfo getLevelInfo(int pageId, int levelNum);
    // 50 when the page has no level in use.
    int getMaxLevelNum(int pageId);
    // The server's name for the content the game shipped with (its database's stamp), or
    // empty when the working copy carries none.
    std::string getShippedContentToken();
    TowerList getTowerList(int towerType);
    MonsterList getMonsterList();
    LevelMonsterList getLevelMonsterList(int pageId, int levelNum);
    AppItemList getAppItemList();
    AdList getAdList();
    // True when app_items is empty and needs its default row.
    bool isInitItem();

    // Upserts by id inside a batch: a downloaded list updates and adds rows and never removes
    // one (the server sends a removed row with status 0, which the readers skip). All or
    // nothing: when any row fails, endBatchBaseData() rolls every table back and returns false.
    void beginBatchBaseData();
    void addPageData(const PageList& list);
    void addLevelData(const LevelList& list);
    void addTowerData(const TowerList& list);
    void addMonsterData(const MonsterList& list);
    [[nodiscard]] bool endBatchBaseData();

    // Downloaded wave rows are staged on a connection of their own and merged by id; all or
    // nothing, as the base data. The batch may stay open over many frames while other database
    // work goes on. Beginning a new batch rolls back one still open.
    [[nodiscard]] bool beginBatchLevelMonsterData();
    [[nodiscard]] bool deleteLevelMonsterTempData();
    [[nodiscard]] bool addLevelMonsterTempWithInfo(const LevelMonster& row);
    [[nodiscard]] bool addLevelMonsterData();
    // True only when everything since the beginning was committed.
    [[nodiscard]] bool endBatchLevelMonsterData();
    // Ends an open wave batch keeping nothing of it.
    void cancelBatchLevelMonsterData();
    bool isBatchLevelMonsterOpen() const;

    [[nodiscard]] bool deleteAdData();
    [[nodiscard]] bool addAdData(const AdList& list);
    // The advert table or the app items replaced by `list` in one transaction.
    [[nodiscard]] bool replaceAdData(const AdList& list);
    [[nodiscard]] bool replaceItemData(const AppItemList& list);
    [[nodiscard]] bool deleteItemData();
    [[nodiscard]] bool addItemData(const AppItemList& list);
    void initItemData();

    PageInfo mapToPageInfo(const DBRow& row);
    LevelInfo mapToLevelInfo(const DBRow& row);
    TowerInfo mapToTowerInfo(const DBRow& row);
    MonsterInfo mapToMonsterInfo(const DBRow& row);
    LevelMonster mapToLevelMonster(const DBRow& row);
    AdInfo mapToAdInfo(const DBRow& row);
    AppItemInfo mapToAppItemInfo(const DBRow& row);

private:
    DBDataAccess();
    friend class Singleton<DBDataAccess>;

    std::unique_ptr<WaveBatch> waveBatch_;
};
