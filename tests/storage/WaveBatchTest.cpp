/*
 * Checks how level-wave rows reach the database through a batch: begin, stage rows page by page,
 * merge with addLevelMonsterData, commit with endBatchLevelMonsterData. The first test runs the
 * whole sequence with other writes and reads in between, the second breaks it off at several
 * points, and the third runs it with the file gone. They share one gateway instance, dropped on
 * both sides of a test, and a working copy of the database whose stored content is read back with
 * plain SQL.
 */
#include "storage/WaveBatch.h"

#include <gtest/gtest.h>

#include <string>

#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "tests/storage/StorageFixture.h"

namespace storage_test {
namespace {

LevelMonster waveRow(int id, int batch) {
    LevelMonster row;
    row.id = id;
    row.pageId = 1;
    row.levelNum = 1;
    row.batchNum = batch;
    row.status = 1;
    row.versionNum = "1";
    row.monsterScale = 1.0f;
    row.monster2Scale = 1.0f;
    return row;
}

class WaveBatchTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        createWorkingCopy();
        // Dropping the instance here makes the test's first data() call fetch a new one, which
        // then meets the working copy just created and not state kept from an earlier test.
        DBDataAccess::destoryInstance();
    }
    void TearDown() override {
        DBDataAccess::destoryInstance();
        StorageFixture::TearDown();
    }
    static DBDataAccess& data() { return *DBDataAccess::getInstance(); }
    // Queries the file itself through a separate SqliteFile, so the answer does not depend on what
    // the gateway holds in memory.
    std::string scalar(const std::string& sql) { return SqliteFile(workingCopy()).scalar(sql); }
};

TEST_F(WaveBatchTest, OtherDatabaseWorkGoesOnWhileADownloadIsOpenAndNeitherDisturbsTheOther) {
    ASSERT_TRUE(data().beginBatchLevelMonsterData());
    ASSERT_TRUE(data().addLevelMonsterTempWithInfo(waveRow(1, 1)));

    // Between two pages: the app items are replaced, the levels read, a base batch committed.
    AppItemInfo item;
    item.name = "late";
    item.platform = "admobscreen";
    item.screenStatus = 1;
    EXPECT_TRUE(data().replaceItemData({item}));
    // The row staged above must not show yet: staged rows become readable through the merge and
    // the commit, so the list is still empty here and holds both pages' rows at the end.
    EXPECT_EQ(data().getLevelMonsterList(1, 1).size(), 0u);
    data().beginBatchBaseData();
    PageInfo page;
    page.id = 3;
    page.status = 1;
    data().addPageData({page});
    EXPECT_TRUE(data().endBatchBaseData());

    ASSERT_TRUE(data().addLevelMonsterTempWithInfo(waveRow(2, 2)));
    ASSERT_TRUE(data().addLevelMonsterData());
    EXPECT_TRUE(data().endBatchLevelMonsterData());

    EXPECT_EQ(data().getLevelMonsterList(1, 1).size(), 2u);
    EXPECT_EQ(data().getAppItemList().size(), 1u);
    EXPECT_EQ(data().getPageList().size(), 1u);
    EXPECT_FALSE(data().isBatchLevelMonsterOpen());
    EXPECT_EQ(scalar("pragma integrity_check"), "ok");
}

TEST_F(WaveBatchTest, ABatchEndedWithoutItsCommitKeepsNothing) {
    struct Case {
        const char* name;
        void (*end)(DBDataAccess&);
    };
    const Case cases[] = {
        {"cancelled", [](DBDataAccess& d) { d.cancelBatchLevelMonsterData(); }},
        {"cancelled after the merge",
         [](DBDataAccess& d) {
             ASSERT_TRUE(d.addLevelMonsterData());
             d.cancelBatchLevelMonsterData();
         }},
        {"a new batch begun after the merge",
         [](DBDataAccess& d) {
             ASSERT_TRUE(d.addLevelMonsterData());
             ASSERT_TRUE(d.beginBatchLevelMonsterData());
         }},
        {"the gateway gone after the merge",
         [](DBDataAccess& d) {
             ASSERT_TRUE(d.addLevelMonsterData());
             DBDataAccess::destoryInstance();
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(data().beginBatchLevelMonsterData()) << c.name;
        ASSERT_TRUE(data().addLevelMonsterTempWithInfo(waveRow(10, 1))) << c.name;
        // An ASSERT that fails inside one of the lambdas returns from that lambda only, so the
        // checks below still run for the case.
        c.end(data());
        // The third case leaves its newly begun batch open, and the fourth has destroyed the
        // instance, so data() is called afresh here and the cancel has to be harmless when nothing
        // is open.
        data().cancelBatchLevelMonsterData();
        EXPECT_EQ(scalar("select count(*) from t_tf_level_monster"), "0") << c.name;
        EXPECT_FALSE(data().endBatchLevelMonsterData()) << c.name;
    }
}

TEST_F(WaveBatchTest, AMissingDatabaseIsAFailureAndNotANewFile) {
    std::filesystem::remove(workingCopy());
    EXPECT_FALSE(data().beginBatchLevelMonsterData());
    EXPECT_FALSE(data().addLevelMonsterTempWithInfo(waveRow(1, 1)));
    EXPECT_FALSE(data().endBatchLevelMonsterData());
    EXPECT_FALSE(std::filesystem::exists(workingCopy()));
}

}  // namespace
}  // namespace storage_test
