#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "tests/engine/assets/LogCapture.h"
#include "tests/engine/assets/TemporaryDirectory.h"
#include "tests/storage/SqliteFile.h"
#include "tests/storage/TestSchema.h"

namespace storage_test {

// Fresh temporary writable directory and resource root for the file lookup, a settings store in
// the writable directory and a captured log; the file lookup and the store are put back after.
class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        savedRoot_ = files.getResourceRoot();
        savedSearchPaths_ = files.getSearchPaths();
        savedWritable_ = files.getWritablePath();
        savedStore_ = store().getFilePath();
        files.setResourceRoot(resources_.path());
        files.setSearchPaths({});
        files.setWritablePath(writable_.path());
        reopenStore();
    }

    void TearDown() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedSearchPaths_);
        if (!savedWritable_.empty()) {
            files.setWritablePath(savedWritable_);
        }
        if (!savedStore_.empty()) {
            store().open(savedStore_);
        }
    }

    static engine::UserDefault& store() { return engine::UserDefault::getInstance(); }
    // Reads the store back from its file, as the next run would.
    void reopenStore() { store().open(writable_.file("UserDefault.xml")); }

    std::string workingCopy() const { return writable_.file("game.db"); }
    std::string shippedCopy() const { return resources_.file("game.db"); }

    // A database with the game's tables, the version row and any further statements.
    static void createDatabase(const std::string& path, const std::string& version,
                               const std::string& moreSql = {}) {
        SqliteFile file(path);
        file.exec(TestSchema::withVersion(version));
        if (!moreSql.empty()) {
            file.exec(moreSql);
        }
    }
    void createWorkingCopy(const std::string& moreSql = {}) {
        createDatabase(workingCopy(), "1.0.0", moreSql);
    }

    assets_test::TemporaryDirectory writable_;
    assets_test::TemporaryDirectory resources_;
    assets_test::LogCapture log_;

private:
    std::string savedRoot_;
    std::vector<std::string> savedSearchPaths_;
    std::string savedWritable_;
    std::string savedStore_;
};

}  // namespace storage_test
