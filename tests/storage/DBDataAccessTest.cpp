/*
 * Drives the data access object against a SQLite working copy and checks what it stored, both
 * through its own reads and through a separate file handle. Record builders fill whole rows with
 * quotes, SQL fragments and non-ASCII text, and the tests compare complete records after a round
 * trip. Base tables and waves are each written as a batch: begin, add rows, end, with the result
 * of the end call standing for the whole batch. Several tests send a batch with one bad row and
 * expect the tables to read exactly as before.
 */
#include "storage/DBDataAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/DBUtil.h"
#include "tests/storage/StorageFixture.h"
#include "util/Config.h"

namespace storage_test {
namespace {

// Closes a quoted value and carries a statement of its own. It must come back as plain text, with
// the table it names still there.
const std::string kHostile = "'); drop table t_tf_level; --";

// The id and sort position are what the tests vary; the rest is fixed, so two calls with the same
// arguments give equal records.
PageInfo page(int id, int sortBy) {
    PageInfo p;
    p.id = id;
    p.pageCode = "code" + std::to_string(id);
    p.pageName = "Page's name";
    p.pageType = id % 2;
    p.pageImage = "img";
    p.pageImage2 = "img2";
    p.pageUrl = "http://example.org/?a=1&b='2'";
    p.sortBy = sortBy;
    p.selected = 1;
    p.islock = 1;
    p.unlockPageid = 7;
    p.unlockTip = "解锁";
    p.unlockTipEn = kHostile;
    p.unlockTipTw = "解鎖";
    p.totalLevel = 12;
    p.versionNum = "1.0.0";
    p.configParams = "a=1&b=2";
    p.status = 1;
    return p;
}

// The page id and level number are the pair getLevelInfo looks a level up by; they are independent
// of the row id.
LevelInfo level(int id, int pageId, int levelNum) {
    LevelInfo l;
    l.id = id;
    l.pageId = pageId;
    l.pageCode = "grass";
    l.levelName = "It's a 'trap'";
    l.levelNum = levelNum;
    l.levelBgimage = "map.png";
    l.levelSmallimage = "small.png";
    l.initMoney = 400;
    l.totalLife = 10;
    l.monsterTotalbatch = 8;
    l.monsterPath1 = "1,2#1,5";
    l.monsterPath2 = kHostile;
    l.towerPath = "3,3#4,4";
    l.boxPath = "box";
    l.iceLockTimer = 3000;
    l.bombHurtHp = 200;
    l.bombHurtRange = 150;
    l.bigbombHurtHp = 900;
    l.towerGradeMax = 4;
    l.versionNum = "1.0.0";
    l.configParams = "";
    l.status = 1;
    l.openTowerVenom = 1;
    l.openPrompt = 1;
    l.promptType = 2;
    l.promptName = "tip";
    return l;
}

// The type selects which getTowerList call returns the row.
TowerInfo tower(int id, int type, int grade) {
    TowerInfo t;
    t.id = id;
    t.towerType = type;
    t.towerTypeName = "arrow";
    t.towerCode = "t";
    t.towerName = "Archer's post";
    t.towerGrade = grade;
    t.towerVoice = "v";
    t.towerImage = "tower_arrow";
    t.towerImageNum = 4;
    t.buildSpend = 100;
    t.updateSpend = 150;
    t.cancelGiveback = 60;
    t.fireSpaceTimer = 800;
    t.fireRange = 220;
    t.attackValue = 35;
    t.delaySpeedPer = 50;
    t.delaySpeedTimer = 1500;
    t.bulletImage = "arrow";
    t.bulletImageNum = 1;
    t.bulletHitimage = "hit";
    t.bulletHitimageNum = 3;
    t.bulletSpeed = 600;
    t.bulletIsdouble = 1;
    t.versionNum = "1.0.0";
    t.configParams = kHostile;
    t.status = 1;
    return t;
}

MonsterInfo monster(int id) {
    MonsterInfo m;
    m.id = id;
    m.monsterCode = "slime";
    m.monsterName = "Slime";
    m.monsterImage = "monster_slime";
    m.monsterImageNum = 6;
    m.monsterVoice = "";
    m.monsterSpeed = 40;
    m.monsterHp = 120;
    m.dieRewardMoney = 8;
    m.eatLife = 1;
    m.isBoss = 0;
    m.versionNum = "1.0.0";
    m.configParams = kHostile;
    m.status = 1;
    m.arrowAttack = 1;
    m.thunderAttack = 0;
    m.turretAttack = 1;
    m.venomAttack = 2;
    m.monsterOffsety = 2.5f;
    // Unlike 2.5, 0.8 has no exact binary form. Widened to double it would read 0.800000011920929,
    // which is what makes this value useful for the test of the written form.
    m.bulletOffsety = 0.8f;
    return m;
}

// Page and level are fixed at 1, so all waves built here belong to getLevelMonsterList(1, 1). The
// hit points let a test tell a replaced row from the one stored before.
LevelMonster wave(int id, int batch, int seq, int hp = 100) {
    LevelMonster w;
    w.id = id;
    w.pageId = 1;
    w.levelNum = 1;
    w.batchNum = batch;
    w.seqId = seq;
    w.monsterPath = 1;
    w.monsterId = 3;
    w.monsterNum = 5;
    w.monsterHp = hp;
    w.monsterDiemoney = 9;
    w.monster2Path = 2;
    w.monster2Id = 4;
    w.monster2Num = 1;
    w.monster2Hp = 500;
    w.monster2Diemoney = 30;
    w.versionNum = "1.0.0";
    w.configParams = "";
    w.status = 1;
    w.monsterScale = 1.5f;
    w.monster2Scale = 0.75f;
    return w;
}

class DBDataAccessTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        createWorkingCopy();
    }
    static DBDataAccess& data() { return *DBDataAccess::getInstance(); }
    // Reads through a handle of its own, so it sees what has reached the file and not what
    // DBDataAccess believes it wrote.
    std::string scalar(const std::string& sql) { return SqliteFile(workingCopy()).scalar(sql); }

    // The results of the single add calls are not looked at; a failure in any of them has to show
    // in what endBatchBaseData returns.
    bool storeBaseData(const PageList& pages, const LevelList& levels, const TowerList& towers,
                       const MonsterList& monsters) {
        data().beginBatchBaseData();
        data().addPageData(pages);
        data().addLevelData(levels);
        data().addTowerData(towers);
        data().addMonsterData(monsters);
        return data().endBatchBaseData();
    }
    // As the web client downloads: every step taken whatever the one before reported, the end
    // saying whether all of it held.
    bool downloadWaves(const LevelMonsterList& rows) {
        static_cast<void>(data().beginBatchLevelMonsterData());
        // addLevelMonsterData takes no rows and works from the temporary table, so rows left there
        // by an earlier download must go before new ones are added.
        static_cast<void>(data().deleteLevelMonsterTempData());
        for (const LevelMonster& row : rows) {
            static_cast<void>(data().addLevelMonsterTempWithInfo(row));
        }
        static_cast<void>(data().addLevelMonsterData());
        return data().endBatchLevelMonsterData();
    }
    // Every row of the four base tables and the wave table, to see that nothing changed.
    std::string contentsOfDownloadedTables() {
        SqliteFile file(workingCopy());
        std::string contents;
        for (const char* table :
             {"t_tf_page", "t_tf_level", "t_tf_tower", "t_tf_monster", "t_tf_level_monster"}) {
            // The fixed order by id makes two snapshots comparable as strings.
            for (const SqliteFile::Row& row :
                 file.rows(std::string("select * from ") + table + " order by id")) {
                for (const auto& value : row) {
                    // The separator and the word for NULL keep values apart: an empty text gives
                    // "|", a NULL gives "NULL|".
                    contents += value.value_or("NULL") + "|";
                }
                contents += "\n";
            }
        }
        return contents;
    }
};

TEST_F(DBDataAccessTest, BaseRecordsSurviveARoundTripWithQuotesAndHostileTexts) {
    const std::vector<std::string> tablesBefore = SqliteFile(workingCopy()).tableNames();
    // Rows are handed over out of order, so the order read back has to come from the query and not
    // from insertion.
    storeBaseData({page(2, 5), page(1, 9)}, {level(11, 1, 2), level(10, 1, 1)},
                  {tower(21, 0, 2), tower(20, 0, 1), tower(22, 1, 1)}, {monster(3)});

    // Sort position decides, not id: page 2 with position 5 comes before page 1 with position 9.
    EXPECT_EQ(data().getPageList(), (PageList{page(2, 5), page(1, 9)}));
    EXPECT_EQ(data().getLevelList(1), (LevelList{level(10, 1, 1), level(11, 1, 2)}));
    EXPECT_EQ(data().getLevelInfo(1, 2), level(11, 1, 2));
    EXPECT_EQ(data().getTowerList(0), (TowerList{tower(20, 0, 1), tower(21, 0, 2)}));
    EXPECT_EQ(data().getMonsterList(), (MonsterList{monster(3)}));
    // The same table names as before show that the statement inside kHostile was stored and not
    // run.
    EXPECT_EQ(SqliteFile(workingCopy()).tableNames(), tablesBefore);
    EXPECT_EQ(log_.count(), 0u);
}

TEST_F(DBDataAccessTest, FloatsAreWrittenInShortDecimalForm) {
    storeBaseData({}, {}, {}, {monster(3)});
    // Casting to text in SQL shows the stored value itself. A float widened to double on its way
    // in would show up here as a long tail of digits after 0.8.
    EXPECT_EQ(scalar("select cast(monster_offsety as text) || ' ' || cast(bullet_offsety as text) "
                     "from t_tf_monster"),
              "2.5 0.8");
    EXPECT_FLOAT_EQ(data().getMonsterList().at(0).monsterOffsety, 2.5f);
}

TEST_F(DBDataAccessTest, ADownloadedListUpdatesAndAddsByIdAndKeepsEveryOtherRow) {
    storeBaseData({page(1, 1), page(2, 2)}, {level(10, 1, 1)}, {tower(20, 0, 1)}, {monster(3)});
    PageInfo renamed = page(2, 2);
    renamed.pageName = "renamed";
    PageInfo removed = page(1, 1);
    removed.status = 0;
    // Three cases in one list: page 2 is updated, page 5 is new, page 1 is switched off. The empty
    // lists must leave the other three tables as they are.
    ASSERT_TRUE(storeBaseData({renamed, page(5, 3), removed}, {}, {}, {}));

    EXPECT_EQ(data().getPageList(), (PageList{renamed, page(5, 3)}));
    // Pages 1, 2 and 5. A row with status 0 stays in the table and merely drops out of
    // getPageList.
    EXPECT_EQ(scalar("select count(*) from t_tf_page"), "3");
    EXPECT_EQ(scalar("select status from t_tf_page where id=1"), "0");
    EXPECT_EQ(data().getLevelList(1).size(), 1u);
    EXPECT_EQ(data().getTowerList(0).size(), 1u);
    EXPECT_EQ(data().getMonsterList().size(), 1u);
}

TEST_F(DBDataAccessTest, ABaseDownloadWithAnyBadRowKeepsEveryTableAsItWas) {
    using namespace std::string_literals;
    // Rows must already be there, or a failed batch that emptied the tables would look the same as
    // one that kept them.
    ASSERT_TRUE(storeBaseData({page(1, 1), page(2, 2)}, {level(10, 1, 1), level(11, 1, 2)},
                              {tower(20, 0, 1)}, {monster(3)}));
    const std::string before = contentsOfDownloadedTables();

    // In each case valid rows are handed over before the bad one, so a batch that kept its earlier
    // writes would change the snapshot.
    struct Case {
        const char* name;
        PageList pages;
        LevelList levels;
        TowerList towers;
        MonsterList monsters;
    };
    LevelInfo nulInName = level(12, 1, 3);
    // The s suffix keeps the embedded NUL and gives a text of length 3. A plain literal would end
    // at the NUL and become the valid text "a".
    nulInName.levelName = "a\0b"s;
    MonsterInfo nulInParams = monster(4);
    nulInParams.configParams = "x=1\0"s;
    PageInfo nulInCode = page(6, 1);
    // A single NUL character, length 1, which must not pass for an empty text.
    nulInCode.pageCode = "\0"s;
    TowerInfo nulInImage = tower(23, 0, 2);
    nulInImage.towerImage = "t\0"s;
    const Case cases[] = {
        {"NUL in a page code", {page(5, 1), nulInCode}, {level(12, 1, 3)}, {}, {}},
        {"NUL in a level name", {page(5, 1)}, {level(13, 1, 4), nulInName}, {}, {}},
        {"NUL in a tower image", {}, {level(12, 1, 3)}, {tower(21, 0, 1), nulInImage}, {}},
        {"NUL in a monster's params", {page(5, 1)}, {}, {tower(22, 1, 1)}, {nulInParams}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(storeBaseData(c.pages, c.levels, c.towers, c.monsters)) << c.name;
        EXPECT_EQ(contentsOfDownloadedTables(), before) << c.name;
        // Stops here when nothing was logged, since back() on an empty list is undefined.
        ASSERT_FALSE(log_.lines().empty());
        EXPECT_NE(log_.lines().back().find("批量修改记录失败"), std::string::npos) << c.name;
    }
    // A good batch after four failed ones must work, so a failure may not leave its transaction
    // open or its error remembered.
    EXPECT_TRUE(storeBaseData({page(5, 0)}, {}, {}, {}));
    EXPECT_EQ(data().getPageList(), (PageList{page(5, 0), page(1, 1), page(2, 2)}));
}

TEST_F(DBDataAccessTest, AWaveDownloadWithABadRowKeepsTheStoredWaves) {
    using namespace std::string_literals;
    ASSERT_TRUE(downloadWaves({wave(1, 1, 1), wave(2, 1, 2)}));
    const std::string before = contentsOfDownloadedTables();

    LevelMonster nulInParams = wave(4, 2, 1);
    nulInParams.configParams = "\0"s;
    // The two valid rows come first: one would change wave 2 to 999 hit points, the other would
    // add wave 3. Neither may reach the wave table.
    EXPECT_FALSE(downloadWaves({wave(2, 1, 2, 999), wave(3, 1, 3), nulInParams}));

    EXPECT_EQ(contentsOfDownloadedTables(), before);
    // The rows gathered before the bad one must not linger in the temporary table either.
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster_temp"), "0");
}

TEST_F(DBDataAccessTest, RowsNotInUseAreInvisible) {
    LevelInfo hidden = level(12, 1, 3);
    hidden.status = 0;
    PageInfo hiddenPage = page(3, 1);
    hiddenPage.status = 0;
    TowerInfo hiddenTower = tower(23, 0, 3);
    // Status 2 rather than 0: a tower is hidden by any status the read does not accept, not just
    // by zero.
    hiddenTower.status = 2;
    storeBaseData({page(1, 1), hiddenPage}, {level(10, 1, 1), hidden},
                  {tower(20, 0, 1), hiddenTower}, {});

    EXPECT_EQ(data().getPageList().size(), 1u);
    EXPECT_EQ(data().getLevelList(1), (LevelList{level(10, 1, 1)}));
    EXPECT_EQ(data().getLevelInfo(1, 3), LevelInfo());
    // The hidden level 3 does not count, so the highest is 1.
    EXPECT_EQ(data().getMaxLevelNum(1), 1);
    EXPECT_EQ(data().getTowerList(0).size(), 1u);
}

TEST_F(DBDataAccessTest, TheHighestLevelIsFiftyForAPageWithoutLevels) {
    storeBaseData({}, {level(10, 1, 1), level(11, 1, 7)}, {}, {});
    EXPECT_EQ(data().getMaxLevelNum(1), 7);
    // Page 2 has no level rows, so the fallback of 50 is returned instead of 0.
    EXPECT_EQ(data().getMaxLevelNum(2), 50);
}

TEST_F(DBDataAccessTest, AMissingLevelReadsAsADefaultRecord) {
    EXPECT_EQ(data().getLevelInfo(1, 1), LevelInfo());
}

TEST_F(DBDataAccessTest, AFailedReadGivesEmptyResults) {
    // Dropping the table through a second handle makes the next queries fail inside SQLite,
    // without touching the data access object.
    SqliteFile(workingCopy()).exec("drop table t_tf_level");
    EXPECT_TRUE(data().getLevelList(1).empty());
    // A failed read gives the same default record as a missing level, and the same 50 below as a
    // page without levels. The caller can't tell these apart from the result; the log line is the
    // trace of the failure.
    EXPECT_EQ(data().getLevelInfo(1, 1), LevelInfo());
    EXPECT_EQ(data().getMaxLevelNum(1), 50);
    EXPECT_TRUE(log_.contains("查询失败，错误码:1，错误原因:no such table: t_tf_level"));
}

TEST_F(DBDataAccessTest, WavesReadInWaveThenSequenceOrder) {
    downloadWaves({wave(1, 2, 1), wave(2, 1, 2), wave(3, 1, 1), wave(4, 2, 0)});
    std::vector<int> order;
    for (const LevelMonster& row : data().getLevelMonsterList(1, 1)) {
        order.push_back(row.id);
    }
    // Wave 1 holds id 3 (sequence 1) and id 2 (sequence 2); wave 2 holds id 4 (sequence 0) and id
    // 1 (sequence 1). Sorting by sequence first would put id 4 at the front.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 4, 1}));
    EXPECT_EQ(data().getLevelMonsterList(1, 1).front(), wave(3, 1, 1));
    EXPECT_TRUE(data().getLevelMonsterList(1, 2).empty());
}

TEST_F(DBDataAccessTest, DownloadedWavesReplaceByIdAddNewOnesAndKeepTheOthers) {
    EXPECT_TRUE(downloadWaves({wave(1, 1, 1, 100), wave(2, 1, 2, 100)}));
    // A wave switched off by the server arrives as an ordinary row with status 0. It is stored
    // like the others and filtered out on reading.
    LevelMonster retired = wave(3, 2, 1, 300);
    retired.status = 0;
    EXPECT_TRUE(downloadWaves({wave(2, 1, 2, 222), retired, wave(4, 3, 1, 400)}));

    EXPECT_EQ(data().getLevelMonsterList(1, 1),
              (LevelMonsterList{wave(1, 1, 1, 100), wave(2, 1, 2, 222), wave(4, 3, 1, 400)}));
    // Waves 1 to 4 are all stored, including the retired one; the list above shows three of them.
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster"), "4");
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster_temp"), "0");
}

// The sort order and the two status values decide whether and where an item is listed, so these
// are the ones left to the caller.
AppItemInfo item(const std::string& name, int sortby, int status, int screenStatus) {
    AppItemInfo i;
    i.name = name;
    i.platform = "plat'form";
    i.platformName = kHostile;
    i.appID = "app";
    i.appSecret = "secret";
    i.devID = "dev";
    i.screenAppID = "sid";
    i.screenAppSecret = "ssecret";
    i.screenGamePoint = "startnum=1";
    i.screenGameSubject = "subject";
    i.openInner = 1;
    i.app = 1310;
    i.type = 9;
    i.versionNumber = "2";
    i.sortby = sortby;
    i.screenStatus = screenStatus;
    i.status = status;
    return i;
}

TEST_F(DBDataAccessTest, TheDefaultAppItemIsSeededOnlyIntoAnEmptyTable) {
    EXPECT_TRUE(data().isInitItem());
    data().initItemData();
    // The second call must find the table filled and add nothing; a duplicate would show in the
    // list compared below.
    data().initItemData();

    // Fields not set here stay at the AppItemInfo defaults, so the comparison also proves that
    // seeding leaves them alone.
    AppItemInfo expected;
    expected.name = expected.platform = expected.platformName = "admobscreen";
    expected.appID = expected.screenAppID = ADMOB_BANNER_ID;
    expected.devID = "0";
    expected.screenGamePoint = expected.screenGameSubject = "startnum=3&addnum=3&removenum=0";
    expected.app = 1310;
    expected.type = 9;
    expected.versionNumber = "0";
    expected.screenStatus = 1;
    EXPECT_FALSE(data().isInitItem());
    EXPECT_EQ(data().getAppItemList(), (AppItemList{expected}));
}

TEST_F(DBDataAccessTest, AppItemsInUseOrWithScreensAreListedBySortOrder) {
    ASSERT_TRUE(
        data().addItemData({item("b", 2, 1, 0), item("hidden", 0, 0, 0), item("a", 1, 0, 1)}));
    // One of the two statuses is enough: "a" has just its screen status, "b" just its own.
    // "hidden" has neither and is left out, although its sort order 0 would put it first.
    EXPECT_EQ(data().getAppItemList(), (AppItemList{item("a", 1, 0, 1), item("b", 2, 1, 0)}));

    EXPECT_TRUE(data().deleteItemData());
    EXPECT_TRUE(data().getAppItemList().empty());
    // Deleting the items brings back the state in which the default item may be seeded again.
    EXPECT_TRUE(data().isInitItem());
}

TEST_F(DBDataAccessTest, AdvertsTakeTheStatusDefaultAndSurviveARoundTrip) {
    AdInfo ad;
    ad.name = "Ad's name";
    ad.linkUrl = kHostile;
    ad.photourl = "p";
    ad.photoHeight = 100;
    ad.photoWidth = 200;
    ad.app_scheme = "scheme://";
    ad.sortby = 3;
    ad.openInner = 1;
    ad.gamePoint = 4;
    ad.goldCoin = 5;
    ad.urlType = "u";
    ad.appstoreid = "id";
    ad.advid = "adv";
    ad.advType = 6;
    ad.gameMorePoint = "more";
    ad.openNum = "7";
    AdInfo first = ad;
    first.sortby = 1;
    // No status is set on either advert, yet both must be listed. The one with sort order 1 is
    // handed over second and has to come back first.
    ASSERT_TRUE(data().addAdData({ad, first}));

    EXPECT_EQ(data().getAdList(), (AdList{first, ad}));
    EXPECT_TRUE(data().deleteAdData());
    EXPECT_TRUE(data().getAdList().empty());
}

TEST_F(DBDataAccessTest, RowsMapToRecordsColumnByColumn) {
    // Values arrive as text. "not a number" leaves initMoney at its default, 99999999999 is held
    // at the largest int, 2147483647, and a column without a field is ignored.
    const LevelInfo mapped = data().mapToLevelInfo({{"id", "4"},
                                                    {"level_name", "x"},
                                                    {"init_money", "not a number"},
                                                    {"total_life", "99999999999"},
                                                    {"unknown_column", "7"}});
    LevelInfo expected;
    expected.id = 4;
    expected.levelName = "x";
    expected.totalLife = 2147483647;
    EXPECT_EQ(mapped, expected);

    // The leading space is skipped in reading the number, and a scale whose column is absent from
    // the row reads as 0.
    const LevelMonster row = data().mapToLevelMonster({{"monster_scale", " 1.25"}});
    EXPECT_FLOAT_EQ(row.monsterScale, 1.25f);
    EXPECT_FLOAT_EQ(row.monster2Scale, 0.0f);
}

}  // namespace
}  // namespace storage_test
