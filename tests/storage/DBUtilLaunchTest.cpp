/*
 * Runs DBUtil's launch step on real SQLite files in temporary directories and checks which game.db
 * is in place afterwards. A case puts a shipped copy and, if wanted, a working copy on disk, calls
 * initDB or copyDBFile, then reads the working copy back. The row with id 1 in t_tf_page tells the
 * two copies apart, and the two download stamps in the settings store show whether an install was
 * begun. DBUtil, the file lookup and the store are shared instances, so the fixtures set them up
 * before a launch and put back what they change.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tests/storage/StorageFixture.h"

namespace storage_test {
namespace {

namespace fs = std::filesystem;

// Both markers fill the same row with a different page_code, so reading that one cell shows which
// copy is in place.
constexpr const char* kShippedMarker =
    "insert into t_tf_page (id, page_code) values (1, 'shipped');";
constexpr const char* kWorkingMarker =
    "insert into t_tf_page (id, page_code) values (1, 'working');";

// Starts a test with a shipped copy at DB_VERSION and both stamps filled. There is no working copy
// until the test makes one, which is the state of a first launch.
class DBUtilLaunchTest : public StorageFixture {
protected:
    // The base SetUp has to run first, because it opens the store in the temporary directory that
    // the stamps are written to. They start non-empty so that an empty stamp later can only come
    // from the launch.
    void SetUp() override {
        StorageFixture::SetUp();
        createDatabase(shippedCopy(), DB_VERSION, kShippedMarker);
        UserDefaultUtil::setTFBaseDataRequestTime("base-stamp");
        UserDefaultUtil::setTFLevelMonterRequestTime("wave-stamp");
    }

    // Uses a new SqliteFile for the call, so it reads the file now at that path and not one that a
    // launch has since replaced.
    std::string pageCodeInWorkingCopy() {
        return SqliteFile(workingCopy()).scalar("select page_code from t_tf_page where id=1");
    }
    // True only when both stamps are empty; one that is still filled is enough to make it false.
    bool stampsCleared() {
        return UserDefaultUtil::getTFBaseDataRequestTime().empty() &&
               UserDefaultUtil::getTFLevelMonterRequestTime().empty();
    }
    // The second query needs no where clause because the count before it expects a single row.
    void expectDefaultItemSeededOnce() {
        SqliteFile file(workingCopy());
        EXPECT_EQ(file.scalar("select count(*) from app_items"), "1");
        EXPECT_EQ(file.scalar("select platform from app_items"), "admobscreen");
    }
};

struct LaunchCase {
    // Ends up in the test's name, where googletest accepts just letters, digits and underscores,
    // and it must be unique in the list.
    const char* name;
    // No working copy when empty; a version row when set; "" inside means no version row.
    std::optional<std::string> storedVersion;
    // Read only when storedVersion is set; false then puts plain text where the database should
    // be.
    bool workingIsDatabase;
    // A case that expects no copy must have a storedVersion, since the test compares the version
    // after launch with it.
    bool expectCopy;
};

class DBUtilLaunchCheckTest : public DBUtilLaunchTest,
                              public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(DBUtilLaunchCheckTest, InstallsTheShippedCopyOnlyWhenTheWorkingOneIsOlder) {
    const LaunchCase& c = GetParam();
    if (c.storedVersion && c.workingIsDatabase) {
        // With an empty version, TestSchema leaves out the insert, so the file has all the tables
        // but no 'database' row in db_version.
        createDatabase(workingCopy(), *c.storedVersion, kWorkingMarker);
    } else if (c.storedVersion) {
        writable_.write("game.db", "this is no database, just some text\n");
    }

    DBUtil::getInstance()->initDB();

    EXPECT_EQ(pageCodeInWorkingCopy(), c.expectCopy ? "shipped" : "working");
    EXPECT_EQ(stampsCleared(), c.expectCopy);
    // The optional is read only on the branch without a copy, so the case with no stored version
    // does not reach it.
    EXPECT_EQ(DBUtil::getInstance()->getDBVersion(), c.expectCopy ? DB_VERSION : *c.storedVersion);
    expectDefaultItemSeededOnce();
}

// "1.0" counts as older although it matches the start of "1.0.0", while "1.0.1" and "1.0.10" count
// as newer and stay. A version that cannot be read, for lack of a row or of a database, leads to a
// copy as well. These versions are literals while the shipped copy takes DB_VERSION, so look
// through the list again when that constant is raised.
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
                             // Replaces the running index, so that a failure shows as, for
                             // example,
                             // StoredVersions/DBUtilLaunchCheckTest.InstallsTheShippedCopyOnlyWhenTheWorkingOneIsOlder/Prefix.
                             return param.param.name;
                         });

TEST_F(DBUtilLaunchTest, AWorkingCopyWithItemsGetsNoSecondDefaultItem) {
    // The version equals the shipped one, so no install wipes the row 'mine'; what is left to
    // check is that seeding skips a table that already has items.
    createDatabase(workingCopy(), DB_VERSION,
                   "insert into app_items (name, platform) values ('mine', 'other');");
    DBUtil::getInstance()->initDB();
    SqliteFile file(workingCopy());
    EXPECT_EQ(file.scalar("select count(*) from app_items"), "1");
    EXPECT_EQ(file.scalar("select name from app_items"), "mine");
}

TEST_F(DBUtilLaunchTest, AMissingShippedCopyKeepsTheOldWorkingCopy) {
    createDatabase(workingCopy(), "0.9", kWorkingMarker);
    // The working copy is old enough to be replaced, but there is nothing to replace it with. The
    // call must then fail before it touches the old data or the stamps.
    fs::remove(shippedCopy());

    EXPECT_FALSE(DBUtil::getInstance()->copyDBFile());

    EXPECT_EQ(pageCodeInWorkingCopy(), "working");
    EXPECT_FALSE(stampsCleared());
    // Matches the text of the log message itself, so rewording it in DBUtil breaks this check.
    EXPECT_TRUE(log_.contains("复制数据库失败"));
}

TEST_F(DBUtilLaunchTest, TheWorkingCopyIsNeverTakenForTheShippedOne) {
    createDatabase(workingCopy(), "0.9", kWorkingMarker);
    fs::remove(shippedCopy());
    // With the shipped copy gone, a plain lookup of game.db along the search paths would now find
    // the working copy. Installing that over itself would look like a success and clear the
    // stamps.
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
    // The prefix ends in a dot, so the blocking directory game.db.new does not match, but a
    // temporary file with a further suffix after that dot does.
    for (const auto& entry : fs::directory_iterator(writable_.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("game.db.new.")) << entry.path();
    }
}

// Nothing removes a journal by hand: SQLite plays it back, or drops one that is no journal,
// when the old copy is locked for the replacement; a write-ahead log beside a copy in rollback
// mode is never read.
TEST_F(DBUtilLaunchTest, AJournalAnEarlierCrashLeftIsSqlitesAndTheNewCopyReadsAsShipped) {
    createDatabase(workingCopy(), "0.9", kWorkingMarker);
    writable_.write("game.db-journal", "a journal of some earlier crash");
    writable_.write("game.db-wal", "stale");

    EXPECT_TRUE(DBUtil::getInstance()->copyDBFile());

    EXPECT_FALSE(fs::exists(writable_.file("game.db-journal")));
    EXPECT_FALSE(fs::exists(writable_.file("game.db.new")));
    EXPECT_EQ(pageCodeInWorkingCopy(), "shipped");
    EXPECT_EQ(fs::file_size(workingCopy()), fs::file_size(shippedCopy()));
}

// Renaming a new file over the path changes the inode, while writing into the existing file keeps
// it. The result is 0 when stat fails.
ino_t inodeOf(const std::string& path) {
    struct stat file {};
    return ::stat(path.c_str(), &file) == 0 ? file.st_ino : 0;
}

// Counts lines and not occurrences: a line that holds the text twice adds one.
std::size_t logLinesWith(const assets_test::LogCapture& log, const std::string& text) {
    const std::vector<std::string> lines = log.lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(),
                      [&](const auto& line) { return line.find(text) != std::string::npos; }));
}

// Another program writes the working copy while the game launches: a writer between its first
// change and its commit (a live journal beside the file), or one that is committing and so keeps
// every reader out.
struct BusyCase {
    const char* name;
    const char* workingVersion;
    // The statement that opens the transaction decides which lock the writer holds: "begin
    // exclusive" keeps readers out in rollback mode, "begin immediate" still lets them in.
    const char* begin;
};

class DBUtilBusyLaunchTest : public DBUtilLaunchTest,
                             public ::testing::WithParamInterface<BusyCase> {
protected:
    // The writer never lets go during the launch: no need to wait long for it.
    void SetUp() override {
        DBUtilLaunchTest::SetUp();
        DBUtil::getInstance()->setBusyTimeout(50);
    }
    // DBUtil's instance outlives the test, so the short timeout would otherwise carry over into
    // later tests.
    void TearDown() override {
        DBUtil::getInstance()->setBusyTimeout(DBUtil::kDefaultBusyTimeoutMs);
        DBUtilLaunchTest::TearDown();
    }
};

TEST_P(DBUtilBusyLaunchTest, KeepsTheWorkingCopyAndItsJournalAndTheOtherProgramCommits) {
    const BusyCase& c = GetParam();
    createDatabase(workingCopy(), c.workingVersion, kWorkingMarker);
    const ino_t fileBefore = inodeOf(workingCopy());
    // Stays open until the end of the test, because closing the connection would roll the
    // transaction back and take the journal away before the launch.
    SqliteFile writer(workingCopy());
    writer.exec(std::string(c.begin) +
                "; insert into t_tf_page (id, page_code) values (2, 'downloaded');");
    // The insert is what makes SQLite create the journal. Without that file the launch would not
    // meet the state this test is about, so the test stops here.
    ASSERT_TRUE(fs::exists(workingCopy() + "-journal"));

    DBUtil::getInstance()->initDB();

    EXPECT_TRUE(fs::exists(workingCopy() + "-journal")) << "the live journal was removed";
    EXPECT_FALSE(stampsCleared());
    // The whole launch reports the busy file in a single line, even though initDB has several
    // steps that could run into the lock.
    EXPECT_EQ(logLinesWith(log_, "busy"), 1u);
    // The commit comes before the reads below, since an exclusive writer would shut them out. It
    // also shows that the writer can still finish its own transaction on the same file.
    writer.exec("commit");
    EXPECT_EQ(SqliteFile(workingCopy()).scalar("select page_code from t_tf_page where id=2"),
              "downloaded");
    EXPECT_EQ(pageCodeInWorkingCopy(), "working");
    EXPECT_EQ(inodeOf(workingCopy()), fileBefore) << "the working copy was replaced";
}

// In the first case the version is current but cannot be read through the lock, which must not
// pass for a missing or damaged copy. In the second it can be read and is old, yet the replacement
// has to wait for a later launch.
INSTANTIATE_TEST_SUITE_P(
    Writers, DBUtilBusyLaunchTest,
    ::testing::Values(BusyCase{"CommittingOverTheCurrentVersion", DB_VERSION, "begin exclusive"},
                      BusyCase{"WritingIntoAnOlderVersion", "0.9", "begin immediate"}),
    [](const ::testing::TestParamInfo<BusyCase>& param) { return param.param.name; });

// Overwrites the first page of a table with bytes that are no b-tree page at all.
void damageTable(const std::string& database, const std::string& table) {
    int pageSize = 0;
    int rootPage = 0;
    {
        // The block closes the connection before the raw write below, so that SQLite has neither a
        // lock nor cached pages of the file at that point.
        SqliteFile file(database);
        pageSize = std::stoi(file.scalar("pragma page_size"));
        rootPage =
            std::stoi(file.scalar("select rootpage from sqlite_master where name='" + table + "'"));
    }
    // Opening for both reading and writing keeps the rest of the file; out on its own would cut it
    // to nothing.
    std::fstream bytes(database, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so root page 5 with pages of 4096 bytes starts at 4 * 4096 =
    // 16384.
    bytes.seekp(static_cast<std::streamoff>(rootPage - 1) * pageSize);
    const std::string junk(static_cast<std::size_t>(pageSize), '\xEE');
    bytes.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

void indexTheWrongColumn(const std::string& database) {
    SqliteFile file(database);
    file.exec(
        "create index t_tf_level_by_name on t_tf_level(level_name);"
        "pragma writable_schema = on;"
        "update sqlite_master set sql = 'create index t_tf_level_by_name on "
        "t_tf_level(page_code)' where name = 't_tf_level_by_name';");
}

std::vector<fs::path> setAsideCopies(const std::string& directory) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        // rfind with position 0 tries the very start of the name only, which makes it a prefix
        // test.
        if (entry.path().filename().string().rfind("game.db.damaged-", 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A writer that died in the middle of a transaction, after part of it reached the file: its hot
// journal is SQLite's to play back, and the copy it restores is as good as before.
TEST_F(DBUtilLaunchTest, AHotJournalOfAWriterThatDiedIsPlayedBackAndTheCopyKept) {
    createDatabase(workingCopy(), DB_VERSION, kWorkingMarker);
    // A real process has to die here: its exit frees the locks but leaves the journal behind, and
    // a journal without a living owner is what SQLite treats as hot.
    const pid_t writer = ::fork();
    if (writer == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(workingCopy().c_str(), &db);
        // The one-page cache forces changed pages into the file before any commit. The 2000 rows
        // of 500 random bytes come to about 1 MB, far more than it can hold.
        sqlite3_exec(db,
                     "pragma cache_size = 1; begin; create table filler (x);"
                     "insert into filler with recursive n(i) as (select 1 union all select i + 1 "
                     "from n where i < 2000) select randomblob(500) from n;",
                     nullptr, nullptr, nullptr);
        ::_exit(0);  // no commit, no rollback, no close
    }
    ::waitpid(writer, nullptr, 0);
    ASSERT_TRUE(fs::exists(workingCopy() + "-journal"));

    DBUtil::getInstance()->initDB();

    EXPECT_FALSE(fs::exists(workingCopy() + "-journal"));
    EXPECT_EQ(pageCodeInWorkingCopy(), "working");
    // The table was created inside the lost transaction, so a count of 0 shows that the playback
    // undid it.
    EXPECT_EQ(SqliteFile(workingCopy())
                  .scalar("select count(*) from sqlite_master where "
                          "name = 'filler'"),
              "0");
    EXPECT_TRUE(setAsideCopies(writable_.path()).empty());
    EXPECT_FALSE(stampsCleared());
}

TEST_F(DBUtilLaunchTest, ADamagedWorkingCopyWithAReadableVersionIsSetAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"level pages", [](const std::string& db) { damageTable(db, "t_tf_level"); }},
        {"wave pages", [](const std::string& db) { damageTable(db, "t_tf_level_monster"); }},
        {"tower table gone",
         [](const std::string& db) { SqliteFile(db).exec("drop table t_tf_tower"); }},
        // Every page is sound, so only a full check sees that the index no longer matches its
        // table, and lookups through it miss rows.
        {"index out of step with its table",
         [](const std::string& db) { indexTheWrongColumn(db); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one temporary directory, so copies set aside by the case before have to
        // go, or the count of one below would be wrong.
        for (const fs::path& old : setAsideCopies(writable_.path())) {
            fs::remove(old);
        }
        // One filled stamp is enough to make stampsCleared false, so refilling this one makes the
        // check count again in the later cases.
        UserDefaultUtil::setTFLevelMonterRequestTime("wave-stamp");
        fs::remove(workingCopy());
        // The level row gives the mislabelled index an entry that disagrees with its table.
        createDatabase(workingCopy(), DB_VERSION,
                       std::string(kWorkingMarker) +
                           "insert into t_tf_level (id, level_name) values (1, 'kept');"
                           "insert into t_tf_level_monster (id) values (1);");
        c.damage(workingCopy());
        const auto damagedSize = fs::file_size(workingCopy());
        // The version still reads as current, so a replacement can come only from the damage and
        // not from the version check.
        ASSERT_EQ(DBUtil::getInstance()->getDBVersion(), DB_VERSION);

        DBUtil::getInstance()->initDB();

        EXPECT_EQ(pageCodeInWorkingCopy(), "shipped");
        EXPECT_TRUE(stampsCleared());
        const std::vector<fs::path> aside = setAsideCopies(writable_.path());
        // Stops the test when nothing was set aside, as front on an empty vector is undefined.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside.front()), damagedSize);
        EXPECT_TRUE(log_.contains("数据库已损坏"));
        expectDefaultItemSeededOnce();
    }
}

// The counterpart of the damage cases: same version and marker, no damage, so a check that is too
// strict would show up here.
TEST_F(DBUtilLaunchTest, AHealthyWorkingCopyIsKeptAndNothingIsSetAside) {
    createDatabase(workingCopy(), DB_VERSION, kWorkingMarker);
    DBUtil::getInstance()->initDB();
    EXPECT_EQ(pageCodeInWorkingCopy(), "working");
    EXPECT_TRUE(setAsideCopies(writable_.path()).empty());
    EXPECT_FALSE(log_.contains("数据库已损坏"));
}

TEST_F(DBUtilLaunchTest, TheDownloadStampsAreClearedOnDiskBeforeTheNewCopyIsPutInPlace) {
    // A directory in the working copy's place makes the installing rename fail, as a crash at
    // that moment would stop it: by then the stamps must already be empty in the file.
    writable_.write("game.db/blocker", "x");

    EXPECT_FALSE(DBUtil::getInstance()->copyDBFile());

    // Reading the store back from its file drops the values in memory, which would be empty even
    // if the clearing had not been saved.
    reopenStore();
    EXPECT_TRUE(stampsCleared());
    EXPECT_TRUE(fs::is_directory(workingCopy()));
    EXPECT_FALSE(fs::exists(writable_.file("game.db.new")));
}

TEST_F(DBUtilLaunchTest, TheShippedCopyIsFoundAlongTheSearchPaths) {
    fs::create_directories(resources_.file("res"));
    fs::rename(shippedCopy(), resources_.file("res/game.db"));
    // There is no iphonehd directory under the resource root, so the lookup has to pass over that
    // entry and go on to res.
    engine::FileUtils::getInstance().addSearchPath("iphonehd");
    engine::FileUtils::getInstance().addSearchPath("res");

    DBUtil::getInstance()->initDB();

    EXPECT_EQ(pageCodeInWorkingCopy(), "shipped");
}

}  // namespace
}  // namespace storage_test
