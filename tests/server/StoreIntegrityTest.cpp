// A store refuses what it cannot vouch for before it writes a byte: a damaged SQLite file, a
// database holding tables of another program, text that is not UTF-8. Both engines refuse the
// same things with the same error.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "server/ClientSettings.h"
#include "server/ContentLoader.h"
#include "server/ContentTable.h"
#include "server/PostgresConnection.h"
#include "server/StoreError.h"
#include "server/StoreLocation.h"
#include "server/StoreSeeder.h"
#include "tests/server/StoreTestBase.h"
#include "tests/server/TestContent.h"
#include "tests/server/TestDatabase.h"

namespace servertest {
namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on a SQLite file in its default rollback-journal mode, as another program would.
void runSqlite(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class StoreIntegrityTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!TestDatabase::available(GetParam())) {
            GTEST_SKIP() << "no PostgreSQL test cluster";
        }
        database_ = std::make_unique<TestDatabase>(GetParam());
    }

    bool sqlite() const { return GetParam() == "sqlite"; }

    std::unique_ptr<TestDatabase> database_;
};

TEST(SqliteIntegrityTest, AFileDamagedWhereStartDoesNotReadIsRefusedAndLeftUntouched) {
    TestDatabase database("sqlite");
    {
        auto store = database.open(1);
        server::StoreSeeder::seedIfNew(*store);
    }
    const std::string path = database.url();
    const auto size = std::filesystem::file_size(path);
    ASSERT_GT(size, 16u * 4096u);
    {
        // A page in the middle, among the content rows, far from what opening a store reads.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>((size / 4096 / 2) * 4096));
        const std::string garbage(4096, '\xa5');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    const std::string damaged = fileBytes(path);
    EXPECT_THROW(database.open(1), server::StoreError);
    EXPECT_TRUE(fileBytes(path) == damaged) << "the damaged file was written";
    // Reading a WAL file makes its (empty) log beside it; nothing goes into it.
    std::error_code noLog;
    const auto logSize = std::filesystem::file_size(path + "-wal", noLog);
    EXPECT_TRUE(noLog || logSize == 0) << "the damaged file's log was written";
}

TEST_P(StoreIntegrityTest, ADatabaseOfAnotherProgramIsRefusedAndLeftUntouched) {
    const std::string foreign = "CREATE TABLE players (player TEXT, points INTEGER)";
    if (sqlite()) {
        runSqlite(database_->url(), foreign);
        const std::string before = fileBytes(database_->url());
        EXPECT_THROW(database_->open(1), server::StoreError);
        // Still the same bytes, so still in rollback-journal mode: never switched to WAL.
        EXPECT_TRUE(fileBytes(database_->url()) == before) << "the foreign file was written";
        return;
    }
    server::PostgresConnection(database_->url()).executeScript(foreign);
    EXPECT_THROW(database_->open(1), server::StoreError);
    auto tables = server::PostgresConnection(database_->url())
                      .query(
                          "SELECT COUNT(*) FROM information_schema.tables WHERE "
                          "table_schema = current_schema()",
                          {});
    EXPECT_EQ(std::get<std::int64_t>(tables.at(0).at(0)), 1);
}

TEST_P(StoreIntegrityTest, TextThatIsNotUtf8IsRefusedAlikeByBothStores) {
    auto store = database_->open(2);
    server::StoreSeeder::seedIfNew(*store);
    const std::int64_t revision = store->revision();
    const auto items = store->setting(server::ClientSettings::kAppItems);

    server::ContentSet content = server::ContentLoader::bundled();
    TestContent::set(content, server::ContentTable::pages(), 1, "page_name",
                     "Gr\xff"
                     "ass");
    EXPECT_THROW(store->importContent(content, {}), server::ContentError);
    EXPECT_EQ(store->revision(), revision);

    EXPECT_THROW(store->setSetting(server::ClientSettings::kAppItems, "[{\"name\":\"\xc3\x28\"}]"),
                 server::ContentError);
    EXPECT_EQ(store->setting(server::ClientSettings::kAppItems), items);
}

HEARTHWARD_BOTH_STORES(StoreIntegrityTest);

}  // namespace
}  // namespace servertest
