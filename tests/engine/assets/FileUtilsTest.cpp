/*
 * Exercises FileUtils against real files: lookup through the root and the search paths, whole-file
 * reads, the writable path, atomic replacement, exclusive creation and removal. The fixture saves
 * the singleton's settings, points the root at a new temporary directory, and puts the settings
 * back afterwards. Tests build files through root_ and ask FileUtils for them by short name or
 * full path. The write tests read the result back from disk and, in several cases, list the
 * directory to show that no temporary is left.
 */
#include "engine/assets/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/assets/TemporaryDirectory.h"

namespace engine {
namespace {

using assets_test::TemporaryDirectory;

// Lists the direct children only, without descending. directory_iterator gives no defined order,
// so the names are sorted to let tests compare the result with an exact list; a stray temporary
// then shows up as an extra name.
std::vector<std::string> entriesOf(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// FileUtils is process-wide; each test gets a fresh root and leaves the previous setup behind.
class FileUtilsTest : public ::testing::Test {
protected:
    // The settings are saved before the root and search paths are overwritten, since TearDown has
    // no other source for them. The writable path is saved but not replaced, so a test that
    // depends on it sets its own.
    void SetUp() override {
        savedRoot_ = files().getResourceRoot();
        savedSearchPaths_ = files().getSearchPaths();
        savedWritable_ = files().getWritablePath();
        files().setResourceRoot(root_.path());
        files().setSearchPaths({});
    }
    void TearDown() override {
        files().setResourceRoot(savedRoot_);
        files().setSearchPaths(savedSearchPaths_);
        // setWritablePath creates the directory it is given, so it is called only when there was a
        // path to put back.
        if (!savedWritable_.empty()) {
            files().setWritablePath(savedWritable_);
        }
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    // Being a member, the directory exists before SetUp and is destroyed after TearDown, so the
    // root set in FileUtils does not outlast it.
    TemporaryDirectory root_;

private:
    std::string savedRoot_;
    std::vector<std::string> savedSearchPaths_;
    std::string savedWritable_;
};

// The files appear in reverse order of priority, and each new one must win the next lookup: res,
// then iphonehd, then the root itself. This also means an answer found earlier for "a.png" may not
// be reused once a better match exists.
TEST_F(FileUtilsTest, LooksInTheDefaultRootThenTheAppendedPathsInOrder) {
    files().addSearchPath("iphonehd");
    files().addSearchPath("res");
    root_.write("res/a.png", "res");
    EXPECT_EQ(files().fullPathForFilename("a.png"), root_.file("res/a.png"));

    root_.write("iphonehd/a.png", "hd");
    EXPECT_EQ(files().getStringFromFile("a.png"), "hd");

    root_.write("a.png", "root");
    EXPECT_EQ(files().getStringFromFile("a.png"), "root");
}

TEST_F(FileUtilsTest, SearchPathsReplacedAsAWhole) {
    root_.write("old/x.txt", "old");
    files().addSearchPath("old");
    // Shows the file was reachable through "old", so that the failure after the replacement can
    // only come from the changed list.
    ASSERT_TRUE(files().isFileExist("x.txt"));
    files().setSearchPaths({"new"});
    EXPECT_FALSE(files().isFileExist("x.txt"));
    // The stored form gains a trailing separator, "new" becoming "new/". No such directory was
    // created here, so paths are kept without having to exist.
    EXPECT_EQ(files().getSearchPaths(), std::vector<std::string>{"new/"});
}

TEST_F(FileUtilsTest, AbsoluteSearchPathIsNotJoinedToTheRoot) {
    TemporaryDirectory elsewhere;
    elsewhere.write("themes/b.plist", "sheet");
    files().addSearchPath(elsewhere.path());
    EXPECT_EQ(files().fullPathForFilename("themes/b.plist"), elsewhere.file("themes/b.plist"));
}

// A sheet names its picture by the full path its own file was found at; with a root given
// relative to the working folder, that path must find the same file again.
TEST_F(FileUtilsTest, AFullPathFoundUnderARelativeRootFindsTheSameFileAgain) {
    root_.write("sheets/home.png", "pixels");
    files().setResourceRoot(std::filesystem::relative(root_.path()).string());
    // The root now is a relative path, so the result is relative too. Prefixing the root to it a
    // second time would point to a different place, which is why the lookup of `found` must give
    // `found` unchanged.
    const std::string found = files().fullPathForFilename("sheets/home.png");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(files().fullPathForFilename(found), found);
    EXPECT_EQ(files().getStringFromFile(found), "pixels");
}

TEST_F(FileUtilsTest, MissingNamesAndDirectoriesAreNotFiles) {
    root_.write("dir/inner.txt", "x");
    // "dir" does exist on disk, so checking for existence alone would not do: a name must lead to
    // a file. The four calls must agree, each giving its empty or false result.
    for (std::string name : {"nothing.png", "dir", "", "/no/such/absolute"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files().isFileExist(name));
        EXPECT_EQ(files().fullPathForFilename(name), "");
        EXPECT_EQ(files().getStringFromFile(name), "");
        EXPECT_TRUE(files().getDataFromFile(name).empty());
    }
}

TEST_F(FileUtilsTest, AbsoluteNameOfAnExistingFileStandsAsItIs) {
    std::string absolute = root_.write("abs.bin", "a");
    EXPECT_EQ(files().fullPathForFilename(absolute), absolute);
}

TEST_F(FileUtilsTest, ReadsWholeFilesIncludingNulBytes) {
    // The length is passed because construction from a plain literal would stop at the NUL and
    // keep 2 of the 6 bytes.
    const std::string contents("ab\0cd\xff", 6);
    root_.write("blob.bin", contents);
    EXPECT_EQ(files().getStringFromFile("blob.bin"), contents);
    std::vector<unsigned char> data = files().getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), contents);
}

TEST_F(FileUtilsTest, WritablePathEndsInASeparatorAndIsCreated) {
    // One path comes without a separator and one with it. The prefix check lets the setter append
    // to what was given but not rewrite it.
    for (std::string given : {root_.file("data"), root_.file("more/")}) {
        files().setWritablePath(given);
        const std::string& writable = files().getWritablePath();
        ASSERT_FALSE(writable.empty());
        EXPECT_EQ(writable.back(), '/');
        EXPECT_EQ(writable.substr(0, given.size()), given);
        EXPECT_TRUE(std::filesystem::is_directory(writable));
    }
}

TEST_F(FileUtilsTest, ARelativeWritablePathIsFixedToTheWorkingDirectoryOfTheMoment) {
    TemporaryDirectory workingDirectory;
    // If the writable path stayed relative, the final read could resolve "saves/settings.xml"
    // under the resource root and return this text instead of "mine".
    root_.write("saves/settings.xml", "a resource of the same name");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(workingDirectory.path());
    files().setWritablePath("saves");
    // The working directory belongs to the whole process, so it is restored before any check can
    // end the test and before workingDirectory is removed.
    std::filesystem::current_path(previous);

    const std::string expected =
        (std::filesystem::path(workingDirectory.path()) / "saves/").lexically_normal().string();
    EXPECT_EQ(files().getWritablePath(), expected);
    ASSERT_TRUE(files().writeFileAtomically(files().getWritablePath() + "settings.xml", "mine"));
    EXPECT_EQ(files().getStringFromFile(files().getWritablePath() + "settings.xml"), "mine");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    std::string target = root_.write("store.xml", "old");
    ASSERT_TRUE(files().writeFileAtomically(target, "new contents"));
    EXPECT_EQ(root_.read("store.xml"), "new contents");
    EXPECT_EQ(entriesOf(root_.path()), std::vector<std::string>{"store.xml"});
}

TEST_F(FileUtilsTest, FailedAtomicWriteKeepsTheOldEntryAndLeavesNoTemporary) {
    root_.write("store.xml/kept", "old");  // a directory in the way: the rename cannot happen
    const std::string target = root_.file("store.xml");
    EXPECT_FALSE(files().writeFileAtomically(target, "new"));
    EXPECT_EQ(root_.read("store.xml/kept"), "old");
    EXPECT_EQ(entriesOf(root_.path()), std::vector<std::string>{"store.xml"});
}

TEST_F(FileUtilsTest, AtomicWriteLeavesAnotherWritersTemporaryAlone) {
    const std::string target = root_.write("store.xml", "old");
    // This is the name a writer would get by simply adding ".tmp" to the target. Using it would
    // overwrite the other writer's data, so the temporary needs a name of its own.
    root_.write("store.xml.tmp", "another writer's half");
    ASSERT_TRUE(files().writeFileAtomically(target, "mine"));
    EXPECT_EQ(root_.read("store.xml"), "mine");
    EXPECT_EQ(root_.read("store.xml.tmp"), "another writer's half");
}

TEST_F(FileUtilsTest, ConcurrentAtomicWritersNeverPublishAHalfWrittenFile) {
    const std::string target = root_.write("store.xml", std::string(4096, 'o'));
    const std::vector<std::string> versions = {std::string(4096, 'a'), std::string(4096, 'b')};
    std::atomic<bool> torn = false;
    std::vector<std::thread> writers;
    for (const std::string& version : versions) {
        // `version` is copied into each thread, while the other locals are captured by reference
        // and stay valid because both threads are joined before the test returns.
        writers.emplace_back([&, version] {
            for (int round = 0; round < 50; ++round) {
                if (!files().writeFileAtomically(target, version)) {
                    torn = true;
                }
                const std::string seen = files().getStringFromFile(target);
                // The other thread may have replaced the file since this one's write, so either
                // version is right. The initial run of 'o' is not: this thread has already written
                // by now.
                if (seen != versions[0] && seen != versions[1]) {
                    torn = true;
                }
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_FALSE(torn);
}

TEST_F(FileUtilsTest, ExclusiveCreationNeverReplacesWhatIsThereAndLeavesNoTemporary) {
    const std::string target = root_.file("id");
    // Starts as true so that the first call has to clear it; the refused second call then has to
    // set it again, telling a name already taken from other failures.
    bool existed = true;
    EXPECT_TRUE(files().createFileExclusively(target, "first", &existed));
    EXPECT_FALSE(existed);
    EXPECT_FALSE(files().createFileExclusively(target, "second", &existed));
    EXPECT_TRUE(existed);
    EXPECT_EQ(root_.read("id"), "first");
    EXPECT_EQ(entriesOf(root_.path()), std::vector<std::string>{"id"});
}

TEST_F(FileUtilsTest, RemoveFileReportsWhetherSomethingWasRemoved) {
    std::string target = root_.write("gone.txt", "x");
    EXPECT_TRUE(files().removeFile(target));
    EXPECT_FALSE(files().removeFile(target));
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace engine
