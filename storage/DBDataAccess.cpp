/*
 * Reads and writes the game's local database as typed records, with one column list per record
 * type behind both directions. Queries, base data and the advert and item tables go through the
 * shared DBUtil connection, while wave rows go through a WaveBatch with a connection of its own.
 * Base data must be added between beginBatchBaseData() and endBatchBaseData(), whose result is the
 * one report of failure. A wave download runs begin, clear, stage, merge, end, and the presence of
 * `waveBatch_` is the whole state of that sequence.
 */
#include "storage/DBDataAccess.h"

#include "engine/assets/FileUtils.h"
#include "storage/ContentTables.h"
#include "storage/DBUtil.h"
#include "storage/RecordColumns.h"
#include "storage/WaveBatch.h"
#include "util/Config.h"
#include "util/NumberText.h"

namespace {

// Returned by getMaxLevelNum() when the query yields no maximum.
constexpr int kMaxLevelWithoutLevels = 50;
constexpr const char* kDefaultItemName = "admobscreen";
constexpr const char* kDefaultItemParams = "startnum=3&addnum=3&removenum=0";
constexpr int kDefaultItemType = 9;

// Built on first use from the shared content table. That table is finished before this object is,
// so at exit it is destroyed after it; the four functions below work the same way.
const RecordColumns<PageInfo>& pageColumns() {
    static const RecordColumns<PageInfo> columns(ContentTables::pages());
    return columns;
}

const RecordColumns<LevelInfo>& levelColumns() {
    static const RecordColumns<LevelInfo> columns(ContentTables::levels());
    return columns;
}

const RecordColumns<TowerInfo>& towerColumns() {
    static const RecordColumns<TowerInfo> columns(ContentTables::towers());
    return columns;
}

const RecordColumns<MonsterInfo>& monsterColumns() {
    static const RecordColumns<MonsterInfo> columns(ContentTables::monsters());
    return columns;
}

const RecordColumns<LevelMonster>& levelMonsterColumns() {
    static const RecordColumns<LevelMonster> columns(ContentTables::waves());
    return columns;
}

// `status` is not listed although getAdList() filters on it, so an inserted advert gets whatever
// default the database column has.
const RecordColumns<AdInfo>& adColumns() {
    using A = AdInfo;
    static const RecordColumns<A> columns{
        {"name", &A::name},
        {"link_url", &A::linkUrl},
        {"photo_url", &A::photourl},
        {"photo_height", &A::photoHeight},
        {"photo_width", &A::photoWidth},
        {"app_scheme", &A::app_scheme},
        {"sortby", &A::sortby},
        {"open_inner", &A::openInner},
        {"game_point", &A::gamePoint},
        {"gold_coin", &A::goldCoin},
        {"url_type", &A::urlType},
        {"appstoreid", &A::appstoreid},
        {"advid", &A::advid},
        {"open_num", &A::openNum},
        {"game_more_point", &A::gameMorePoint},
        {"adv_type", &A::advType},
    };
    return columns;
}

// `id` is not listed, so the records neither read nor set it and the database assigns it on
// insert.
const RecordColumns<AppItemInfo>& appItemColumns() {
    using I = AppItemInfo;
    static const RecordColumns<I> columns{
        {"name", &I::name},
        {"platform", &I::platform},
        {"platform_name", &I::platformName},
        {"app_id", &I::appID},
        {"app_secret", &I::appSecret},
        {"dev_id", &I::devID},
        {"screen_app_id", &I::screenAppID},
        {"screen_app_secret", &I::screenAppSecret},
        {"screen_game_point", &I::screenGamePoint},
        {"screen_game_subject", &I::screenGameSubject},
        {"open_inner", &I::openInner},
        {"app", &I::app},
        {"type", &I::type},
        {"version_number", &I::versionNumber},
        {"sortby", &I::sortby},
        {"screen_status", &I::screenStatus},
        {"status", &I::status},
    };
    return columns;
}

// `tail` is appended directly to the column names and has to begin with a space. No matching rows
// give an empty vector.
template <typename Record>
std::vector<Record> readAll(const RecordColumns<Record>& columns, const std::string& tail) {
    std::vector<Record> records;
    for (const DBRow& row :
         DBUtil::getInstance()->searchData("select " + columns.nameList() + tail)) {
        records.push_back(columns.fromRow(row));
    }
    return records;
}

// Expects a batch to be open already. Results of single statements are not looked at here; a
// failed row shows when the caller ends the batch.
template <typename Record>
void upsertInBatch(const char* table, const RecordColumns<Record>& columns,
                   const std::vector<Record>& list) {
    DBUtil& db = *DBUtil::getInstance();
    for (const Record& record : list) {
        db.batchData(columns.upsertStatement(table, record));
    }
}

// Each insert stands alone, with no batch around the list. Of three rows where the second fails,
// the first and third stay stored and the result is false; an empty list gives true.
template <typename Record>
bool insertEach(const char* table, const RecordColumns<Record>& columns,
                const std::vector<Record>& list) {
    bool allStored = true;
    for (const Record& record : list) {
        // The insert stands left of `&&` so that it still runs after an earlier failure. The other
        // way round, the first failure would skip the remaining rows.
        allStored =
            DBUtil::getInstance()->insertData(columns.insertStatement(table, record)) && allStored;
    }
    return allStored;
}

template <typename Record>
bool replaceInOneBatch(const char* table, const RecordColumns<Record>& columns,
                       const std::vector<Record>& list) {
    DBUtil& db = *DBUtil::getInstance();
    db.beginBatch();
    // The delete belongs to the same batch as the inserts, so a failure brings the old rows back.
    // An empty `list` is valid and leaves the table empty.
    db.batchData(std::string("delete from ") + table);
    for (const Record& record : list) {
        db.batchData(columns.insertStatement(table, record));
    }
    return db.endBatch();
}

// Nothing is put between the two parts, so the writable path has to end with a separator. The
// result must name the file DBUtil works on, or merged waves would land in another database.
std::string databasePath() {
    return engine::FileUtils::getInstance().getWritablePath() + "game.db";
}

std::string number(int value) {
    return NumberText::fromInt(value);
}

// Fields not set here, such as both secrets, keep the defaults of AppItemInfo.
AppItemInfo defaultAppItem() {
    AppItemInfo item;
    item.name = kDefaultItemName;
    item.platform = kDefaultItemName;
    item.platformName = kDefaultItemName;
    item.appID = ADMOB_BANNER_ID;
    item.devID = "0";
    item.screenAppID = ADMOB_BANNER_ID;
    item.screenGamePoint = kDefaultItemParams;
    item.screenGameSubject = kDefaultItemParams;
    item.openInner = 0;
    item.app = NumberText::toInt(APP_NUMBER);
    item.type = kDefaultItemType;
    item.versionNumber = "0";
    item.sortby = 0;
    // With `status` 0, this value is what makes the row appear in getAppItemList(), which accepts
    // either flag being 1.
    item.screenStatus = 1;
    item.status = 0;
    return item;
}

}  // namespace

// Constructor and destructor are defined here because the header merely declares WaveBatch, and
// destroying the unique_ptr needs the complete type.
DBDataAccess::DBDataAccess() = default;

// An open wave batch is rolled back with its connection.
DBDataAccess::~DBDataAccess() = default;

PageList DBDataAccess::getPageList() {
    return readAll(pageColumns(), " from t_tf_page where  status=1 order by sort_by ");
}

LevelList DBDataAccess::getLevelList(int pageId) {
    return readAll(levelColumns(), " from t_tf_level where status=1 and page_id= " +
                                       number(pageId) + " order by level_num ");
}

LevelInfo DBDataAccess::getLevelInfo(int pageId, int levelNum) {
    // "limit 0,1" means offset 0 and at most one row. There is no ordering, so the query relies on
    // a page having one active level per number.
    LevelList levels =
        readAll(levelColumns(), " from t_tf_level where status=1 and page_id= " + number(pageId) +
                                    " and level_num= " + number(levelNum) + " limit 0,1");
    return levels.empty() ? LevelInfo() : levels.front();
}

int DBDataAccess::getMaxLevelNum(int pageId) {
    const DBRowSet rows = DBUtil::getInstance()->searchData(
        "select max(level_num) as level_num_max from t_tf_level where status=1 and page_id= " +
        number(pageId));
    if (rows.empty()) {
        return kMaxLevelWithoutLevels;
    }
    // max() returns a row even when no level matches, so an empty row set is not the sole sign of
    // a page without levels; the column itself may be missing from the row.
    auto max = rows.front().find("level_num_max");
    return max == rows.front().end() ? kMaxLevelWithoutLevels : NumberText::toInt(max->second);
}

std::string DBDataAccess::getShippedContentToken() {
    DBUtil& db = *DBUtil::getInstance();
    // A working copy made before shipped databases carried a stamp has no such table: asked
    // first, so that its absence is no logged failure.
    if (db.searchData("select name from sqlite_master where type='table' and "
                      "name='content_stamp'")
            .empty()) {
        return {};
    }
    // The table can exist without a row, which counts as no stamp, just as a missing table does.
    const DBRowSet rows = db.searchData("select token from content_stamp limit 1");
    if (rows.empty()) {
        return {};
    }
    const auto token = rows.front().find("token");
    return token == rows.front().end() ? std::string() : token->second;
}

TowerList DBDataAccess::getTowerList(int towerType) {
    return readAll(towerColumns(), " from t_tf_tower where  status=1  and tower_type= " +
                                       number(towerType) + " order by tower_grade ");
}

// No order is requested, so callers must not depend on the sequence of the monsters.
MonsterList DBDataAccess::getMonsterList() {
    return readAll(monsterColumns(), " from t_tf_monster where  status=1 ");
}

// Sorted by batch first and then by position within it: batch 1 with seq 2 comes before batch 2
// with seq 1.
LevelMonsterList DBDataAccess::getLevelMonsterList(int pageId, int levelNum) {
    return readAll(levelMonsterColumns(),
                   " from t_tf_level_monster where  status=1  and page_id= " + number(pageId) +
                       " and level_num= " + number(levelNum) + " order by batch_num,seq_id");
}

AppItemList DBDataAccess::getAppItemList() {
    return readAll(appItemColumns(),
                   " from app_items where (status=1 or screen_status=1) order by sortby ");
}

AdList DBDataAccess::getAdList() {
    return readAll(adColumns(), " from adv where status=1  order by sortby");
}

bool DBDataAccess::isInitItem() {
    return DBUtil::getInstance()->searchData("select id from app_items limit 0,1 ").empty();
}

void DBDataAccess::beginBatchBaseData() {
    DBUtil::getInstance()->beginBatch();
}

// Returns nothing, as do the three functions after it, because success is not known before
// endBatchBaseData() commits.
void DBDataAccess::addPageData(const PageList& list) {
    upsertInBatch("t_tf_page", pageColumns(), list);
}

void DBDataAccess::addLevelData(const LevelList& list) {
    upsertInBatch("t_tf_level", levelColumns(), list);
}

void DBDataAccess::addTowerData(const TowerList& list) {
    upsertInBatch("t_tf_tower", towerColumns(), list);
}

void DBDataAccess::addMonsterData(const MonsterList& list) {
    upsertInBatch("t_tf_monster", monsterColumns(), list);
}

bool DBDataAccess::endBatchBaseData() {
    return DBUtil::getInstance()->endBatch();
}

bool DBDataAccess::beginBatchLevelMonsterData() {
    // Needed although the next line assigns anew: an assignment evaluates its right side first, so
    // the new connection would open while the old batch still held its transaction on the same
    // file.
    waveBatch_.reset();
    waveBatch_ = WaveBatch::open(databasePath(), levelMonsterColumns());
    return waveBatch_ != nullptr;
}

// Without an open batch this returns false instead of touching a null pointer, and so do staging,
// merging and ending. A caller can therefore carry a failed begin through to the end.
bool DBDataAccess::deleteLevelMonsterTempData() {
    return waveBatch_ && waveBatch_->clearStaged();
}

bool DBDataAccess::addLevelMonsterTempWithInfo(const LevelMonster& row) {
    return waveBatch_ && waveBatch_->stage(row);
}

// Moves the staged rows into the wave table, still inside the batch: they are not permanent until
// endBatchLevelMonsterData() commits.
bool DBDataAccess::addLevelMonsterData() {
    return waveBatch_ && waveBatch_->merge();
}

bool DBDataAccess::endBatchLevelMonsterData() {
    const bool committed = waveBatch_ && waveBatch_->commit();
    // The batch is closed whether or not the commit worked, so a failed one cannot be ended again
    // and a retry has to start from the beginning.
    waveBatch_.reset();
    return committed;
}

// Does nothing when no batch is open.
void DBDataAccess::cancelBatchLevelMonsterData() {
    waveBatch_.reset();
}

bool DBDataAccess::isBatchLevelMonsterOpen() const {
    return waveBatch_ != nullptr;
}

// Takes effect by itself. When followed by addAdData(), a failure in between leaves the table
// empty or partly filled; replaceAdData() does both steps as one.
bool DBDataAccess::deleteAdData() {
    return DBUtil::getInstance()->updateData("delete from adv");
}

bool DBDataAccess::addAdData(const AdList& list) {
    return insertEach("adv", adColumns(), list);
}

bool DBDataAccess::replaceAdData(const AdList& list) {
    return replaceInOneBatch("adv", adColumns(), list);
}

bool DBDataAccess::replaceItemData(const AppItemList& list) {
    return replaceInOneBatch("app_items", appItemColumns(), list);
}

bool DBDataAccess::deleteItemData() {
    return DBUtil::getInstance()->updateData("delete from app_items");
}

// Adds to the rows already present and does not clear the table first.
bool DBDataAccess::addItemData(const AppItemList& list) {
    return insertEach("app_items", appItemColumns(), list);
}

// The check keeps repeated calls from adding a second default row, and leaves a table that already
// holds items untouched.
void DBDataAccess::initItemData() {
    if (isInitItem()) {
        // A failed insert is logged by DBUtil, and tried again at the next launch: the table is
        // still empty then.
        [[maybe_unused]] const bool added = DBUtil::getInstance()->insertData(
            appItemColumns().insertStatement("app_items", defaultAppItem()));
    }
}

// This and the mappers below convert one row the caller already has, using the same column lists
// as the queries, and do not access the database.
PageInfo DBDataAccess::mapToPageInfo(const DBRow& row) {
    return pageColumns().fromRow(row);
}

LevelInfo DBDataAccess::mapToLevelInfo(const DBRow& row) {
    return levelColumns().fromRow(row);
}

TowerInfo DBDataAccess::mapToTowerInfo(const DBRow& row) {
    return towerColumns().fromRow(row);
}

MonsterInfo DBDataAccess::mapToMonsterInfo(const DBRow& row) {
    return monsterColumns().fromRow(row);
}

LevelMonster DBDataAccess::mapToLevelMonster(const DBRow& row) {
    return levelMonsterColumns().fromRow(row);
}

AdInfo DBDataAccess::mapToAdInfo(const DBRow& row) {
    return adColumns().fromRow(row);
}

AppItemInfo DBDataAccess::mapToAppItemInfo(const DBRow& row) {
    return appItemColumns().fromRow(row);
}
