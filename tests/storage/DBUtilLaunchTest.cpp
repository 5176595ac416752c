#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tests/storage/StorageFixture.h"

namespace storage_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShippedMarker =
    "insert into t_tf_page (id, page_code) values (1, 'shipped');";
constexpr const char* kWorkingMarker =
    "insert into t_tf_page (id, page_code) values (1, 'working');";

class DBUtilLaunchTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        createDatabase(shippedCopy(), DB_VERSION, kShippedMarker);
        UserDefaultUtil::setTFBaseDataRequestTime("base-stamp");
        UserDefaultUtil::setTFLevelMonterRequestTime("wave-stamp");
    }

    std::string pageCodeInWorkingCopy() {
        return SqliteFile(workingCopy()).scalar("select page_code from t_tf_page where id=1");
    }
    bool stampsCleared() {
        return UserDefaultUtil::getTFBaseDataRequestTime().empty() &&
               UserDefaultUtil::getTFLevelMonterRequestTime().empty();
    }
    void expectDefaultItemSeededOnce() {
        SqliteFile file(workingCopy());
        EXPECT_EQ(file.scalar("select count(*) from app_items"), "1");
        EXPECT_EQ(file.scalar("select platform from app_items"), "admobscreen");
    }
};

struct LaunchCase {
    const char* name;
    // No working copy when empty; a version row when set; "" inside means no version row.
    std::optional<std::string> storedVersion;
    bool workingIsDatabase;
    bool expectCopy;
};

class DBUtilLaunchCheckTest : public DBUtilLaunchTest,
                              public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(DBUtilLaunchCheckTest, InstallsTheShippedCopyOnlyWhenTheWorkingOneIsOlder) {
    const LaunchCase& c = GetParam();
    if (c.storedVersion && c.workingIsDatabase) {
        createDatabase(workingCopy(), *c.storedVersion, kWorkingMarker);
    } else if (c.storedVersion) {
        writable_.write("game.db", "this is no database, just some text\n");
    }

    DBUtil::getInstance()->initDB();

    EXPECT_EQ(pageCodeInWorkingCopy(), c.expectCopy ? "shipped" : "working");
    EXPECT_EQ(stampsCleared(), c.expectCopy);
    EXPECT_EQ(DBUtil::getInstance()->getDBVersion(), c.expectCopy ? DB_VERSION : *c.storedVersion);
    expectDefaultItemSeededOnce();
}

INSTANTIATE_TEST_SUITE_P(StoredVersions, DBUtilLaunchCheckTest,
                         ::testing::Values(LaunchCase{"NoWorkingCopy", std::nullopt, true, true},
                                           LaunchCase{"Equal", "1.0.0", true, false},
                                           LaunchCase{"Older", "0.9", true, true},
                                           LaunchCase{"Prefix", "1.0", true, true},
                                           LaunchCase{"Newer", "1.0.1", true, false},
                                           LaunchCase{"TextuallyNewer", "1.0.10", true, false},
                                           LaunchCase{"NoVersionRow", "", true, true},
                                           LaunchCase{"NotADatabase", "junk", false, true}),
                         [](const ::testing::TestParamInfo<LaunchCase>& param) {
                             return param.param.name;
                         });

TEST_F(DBUtilLaunchTest, AWorkingCopyWithItemsGetsNoSecondDefaultItem) {
    createDatabase(workingCopy(), DB_VERSION,
                   "insert into app_items (name, platform) values ('mine', 'other');");
    DBUtil::getInstance()->initDB();
    SqliteFile file(workingCopy());
    EXPECT_EQ(file.scalar("select count(*) from app_items"), "1");
    EXPECT_EQ(file.scalar("select name from app_items"), "mine");
}

TEST_F(DBUtilLaunchTest, AMissingShippedCopyKeepsTheOldWorkingCopy) {
    createDatabase(workingCopy(), "0.9", kWorkingMarker);
    fs::remove(shippedCopy());

    EXPECT_FALSE(DBUtil::getInstance()->copyDBFile());

    EXPECT_EQ(pageCodeInWorkingCopy(), "working");
    EXPECT_FALSE(stampsCleared());
    EXPECT_TRUE(log_.contains("复制数据库失败"));
}

TEST_F(DBUtilLaunchTest, TheWorkingCopyIsNeverTakenForTheShippedOne) {
    createDatabase(workingCopy(), "0.9", kWorkingMarker);
    fs::remove(shippedCopy());
    engine::FileUtils::getInstance().addSearchPath(writable_.path());

    EXPECT_FALSE(DBUtil::getInstance()->copyDBFile());

    EXPECT_EQ(pageCodeInWorkingCopy(), "working");
    EXPECT_FALSE(stampsCleared());
}

TEST_F(DBUtilLaunchTest, AFailedInstallLeavesTheOldWorkingCopyAndNoTemporaryFile) {
    createDatabase(workingCopy(), "0.9", kWorkingMarker);
    // A non-empty directory where the new copy should be renamed from blocks the install.
    writable_.write("game.db.new/blocker", "x");

    EXPECT_FALSE(DBUtil::getInstance()->copyDBFile());

    EXPECT_EQ(pageCodeInWorkingCopy(), "working");
    EXPECT_FALSE(stampsCleared());
    EXPECT_FALSE(fs::exists(writable_.file("game.db.new.tmp")));
}

TEST_F(DBUtilLaunchTest, StaleJournalsOfTheOldCopyAreRemovedBeforeTheNewOneIsUsed) {
    createDatabase(workingCopy(), "0.9", kWorkingMarker);
    writable_.write("game.db-journal", "a journal of some earlier crash");
    writable_.write("game.db-wal", "stale");

    EXPECT_TRUE(DBUtil::getInstance()->copyDBFile());

    EXPECT_FALSE(fs::exists(writable_.file("game.db-journal")));
    EXPECT_FALSE(fs::exists(writable_.file("game.db-wal")));
    EXPECT_FALSE(fs::exists(writable_.file("game.db.new")));
    EXPECT_EQ(pageCodeInWorkingCopy(), "shipped");
    EXPECT_EQ(fs::file_size(workingCopy()), fs::file_size(shippedCopy()));
}

TEST_F(DBUtilLaunchTest, TheShippedCopyIsFoundAlongTheSearchPaths) {
    fs::create_directories(resources_.file("res"));
    fs::rename(shippedCopy(), resources_.file("res/game.db"));
    engine::FileUtils::getInstance().addSearchPath("iphonehd");
    engine::FileUtils::getInstance().addSearchPath("res");

    DBUtil::getInstance()->initDB();

    EXPECT_EQ(pageCodeInWorkingCopy(), "shipped");
}

}  // namespace
}  // namespace storage_test
