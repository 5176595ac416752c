/*
 * Checks that settings and database writes which the disk refuses are reported, leave the old
 * files byte for byte as they were and let the game go on. The fixture prepares both files in the
 * parent and remembers their bytes. Each test then forks a child, makes writes fail there in one
 * of two ways, tries the writes and returns the broken expectations as text, which the parent
 * expects to be empty. What the child changes in memory never reaches the parent, but what it
 * changes on disk does.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/UserDefault.h"
#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tests/reliability/ChildProcess.h"
#include "tests/storage/StorageFixture.h"

namespace {

using reliability_test::ChildProcess;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, just like an empty file.
std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files named after `path` with something appended: what an interrupted write leaves behind.
std::vector<std::string> filesBeside(const std::string& path) {
    const std::filesystem::path file(path);
    // The dot keeps the file itself out: "UserDefault.xml" does not match, "UserDefault.xml.tmp"
    // does.
    const std::string prefix = file.filename().string() + ".";
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(prefix)) {
            found.push_back(entry.path().filename().string());
        }
    }
    return found;
}

// Collects what went wrong in the child, where gtest's own checks would not reach the parent.
class Problems {
public:
    // Goes on after a failure, so one run of the child lists all that went wrong, a line for each;
    // no text means all held.
    void expect(bool holds, const std::string& what) {
        if (!holds) {
            out_ << what << "\n";
        }
    }
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
};

struct DiskCase {
    // Becomes part of the test name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Run in the child; false when the case cannot be set up here.
    bool (*makeWritesFail)(const std::string& directory);
};

bool lowerFileSizeLimit(const std::string&) {
    // Without this the first write past the limit kills the process instead of failing.
    ::signal(SIGXFSZ, SIG_IGN);
    // Read first to keep the hard limit: only the soft one is lowered, which needs no privilege.
    // Writes past byte 64 of a file then fail.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 64;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool makeFolderReadOnly(const std::string& directory) {
    // The mode is changed first, since after giving up root the process may no longer own the
    // folder. 0555 still allows listing and reading, but no file can be created, renamed or
    // removed in it.
    return ::chmod(directory.c_str(), 0555) == 0 && ChildProcess::dropRoot();
}

const DiskCase kDiskCases[] = {
    {"FileSizeLimit", lowerFileSizeLimit},
    {"ReadOnlyFolder", makeFolderReadOnly},
};

class FullOrReadOnlyDiskTest : public storage_test::StorageFixture,
                               public ::testing::WithParamInterface<DiskCase> {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db", shippedCopy());
        std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db", workingCopy());
        // Set before the snapshots below: the settings test expects the file to keep these bytes
        // and the value 200 to come back from it.
        UserDefaultUtil::setUserGemStone(200);
        UserDefaultUtil::setOpenSound(true);
        settingsBefore_ = contentsOf(settingsFile());
        databaseBefore_ = contentsOf(workingCopy());
    }
    // The child's chmod acts on the real folder and outlasts the child; without write permission
    // its files could not be removed.
    void TearDown() override {
        ::chmod(writable_.path().c_str(), 0700);
        StorageFixture::TearDown();
    }

    std::string settingsFile() const { return writable_.file("UserDefault.xml"); }
    // Counts lines, not occurrences. Messages logged in the child are only in the child's copy of
    // the log, so this has to be called there.
    std::size_t logLinesWith(const std::string& text) const {
        std::size_t count = 0;
        for (const std::string& line : log_.lines()) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::string settingsBefore_;
    std::string databaseBefore_;
};

// The folder is opened to 0755 first, because a child that has given up root must still be able to
// enter and read it.
TEST_P(FullOrReadOnlyDiskTest, SettingsWritesFailCleanlyAndAreLoggedOnce) {
    ::chmod(writable_.path().c_str(), 0755);
    const std::string problems = ChildProcess::run([&] {
        Problems found;
        if (!GetParam().makeWritesFail(writable_.path())) {
            // Both returns must have the same type for the lambda's result to be deduced, hence
            // the explicit std::string.
            return std::string("cannot set the case up");
        }
        int toldFailing = 0;
        store().setSavingListener([&](bool failing) { toldFailing += failing ? 1 : 0; });
        // Sixty changes in a row while saving fails: the log line and the listener call must still
        // come only once. The last round leaves 30 gems, the value checked below.
        for (int gems = 1; gems <= 30; ++gems) {
            UserDefaultUtil::setUserGemStone(gems);
            UserDefaultUtil::setOpenSound(gems % 2 == 0);
        }
        // Comes before the other checks so that saving has been tried at least once by then, even
        // if the setters put it off.
        found.expect(!store().flush(), "a flush reports the failure");
        found.expect(store().isSavingFailing(), "the store says saving fails");
        found.expect(UserDefaultUtil::getUserGemStone() == 30, "the game goes on with its values");
        found.expect(contentsOf(settingsFile()) == settingsBefore_, "the old file is intact");
        found.expect(filesBeside(settingsFile()).empty(), "no partial file is left");
        found.expect(logLinesWith("cannot save the settings") == 1,
                     "the failure is logged once, not " +
                         std::to_string(logLinesWith("cannot save the settings")) + " times");
        found.expect(toldFailing == 1, "the listener is told once");
        return found.text();
    });
    EXPECT_EQ(problems, "");
    // The parent still holds 200 in memory, so without reopening the check below would say nothing
    // about the file.
    reopenStore();
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 200) << "the next launch reads the old values";
}

TEST_P(FullOrReadOnlyDiskTest, DatabaseWritesFailCleanlyAndTheOldCopyStays) {
    ::chmod(writable_.path().c_str(), 0755);
    const std::string problems = ChildProcess::run([&] {
        Problems found;
        if (!GetParam().makeWritesFail(writable_.path())) {
            return std::string("cannot set the case up");
        }
        DBDataAccess& data = *DBDataAccess::getInstance();
        PageInfo page;
        page.id = 1;
        // At 4096 bytes the name alone is far beyond the 64-byte limit.
        page.pageName = std::string(4096, 'x');
        page.status = 1;
        data.beginBatchBaseData();
        data.addPageData({page});
        // The results of the single steps are not looked at; the end of the batch has to report
        // the failure for all of them.
        found.expect(!data.endBatchBaseData(), "the base-data batch reports the failure");
        // Which step meets the full disk first is not the point: the end of the batch says so.
        static_cast<void>(data.beginBatchLevelMonsterData());
        static_cast<void>(data.deleteLevelMonsterTempData());
        static_cast<void>(data.addLevelMonsterTempWithInfo(LevelMonster{}));
        static_cast<void>(data.addLevelMonsterData());
        found.expect(!data.endBatchLevelMonsterData(), "the wave batch reports the failure");
        found.expect(contentsOf(workingCopy()) == databaseBefore_, "game.db is intact");
        // Read after both failed batches, which must not leave the open database unusable.
        found.expect(!data.getPageList().empty(), "the game still reads its data");
        return found.text();
    });
    EXPECT_EQ(problems, "");
    // Compared again after the child has ended, to catch anything written after its own check, for
    // example while it exits.
    EXPECT_EQ(contentsOf(workingCopy()), databaseBefore_);
}

TEST_P(FullOrReadOnlyDiskTest, ALaunchThatCannotReplaceAnOldDatabaseKeepsIt) {
    {
        // The block ends the use of the file before its bytes are read below.
        storage_test::SqliteFile file(workingCopy());
        file.exec("update db_version set versionnum = '0.9' where name = 'database'");
    }
    // The update changed the file, so the snapshot from SetUp no longer fits and is taken anew.
    databaseBefore_ = contentsOf(workingCopy());
    ::chmod(writable_.path().c_str(), 0755);
    const std::string problems = ChildProcess::run([&] {
        Problems found;
        if (!GetParam().makeWritesFail(writable_.path())) {
            return std::string("cannot set the case up");
        }
        // Runs only once writes fail, so the replacement of the 0.9 copy is tried and refused
        // here; the version read next shows which copy is in use.
        DBUtil::getInstance()->initDB();
        found.expect(contentsOf(workingCopy()) == databaseBefore_, "the old game.db is intact");
        found.expect(DBUtil::getInstance()->getDBVersion() == "0.9", "the old copy is used");
        // At least one line, as the number of attempts is left open.
        found.expect(logLinesWith("复制数据库失败") >= 1, "the failed copy is logged");
        return found.text();
    });
    EXPECT_EQ(problems, "");
}

// Runs the three tests once for each way of failing, six in all.
INSTANTIATE_TEST_SUITE_P(Disk, FullOrReadOnlyDiskTest, ::testing::ValuesIn(kDiskCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
