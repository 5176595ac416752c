// The store under many callers at once: its connections stay within their bound, a report's
// check and write are one transaction, SQLite reports share their syncs, and servers starting
// together on one empty database all come up.

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "server/ContentLoader.h"
#include "server/PostgresConnection.h"
#include "server/PostgresStore.h"
#include "server/SqlStore.h"
#include "server/SqliteConnection.h"
#include "server/SqliteStore.h"
#include "server/StoreLocation.h"
#include "server/StoreSeeder.h"
#include "tests/server/RecordingConnection.h"
#include "tests/server/StoreTestBase.h"
#include "tests/server/TestDatabase.h"

namespace servertest {
namespace {

// Tests on a fresh database per test, for the store the parameter names. They reach it through
// recorded connections, whose log they inspect, or through plain ones that leave no trace in the
// log.
class StoreConcurrencyTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!TestDatabase::available(GetParam())) {
            GTEST_SKIP() << "no PostgreSQL test cluster";
        }
        database_ = std::make_unique<TestDatabase>(GetParam());
    }

    bool sqlite() const { return GetParam() == "sqlite"; }

    // The lambdas hold their own copy of the url, so a factory does not depend on the fixture.
    // Each call opens a new connection to the same database.
    server::ConnectionPool::Factory plainFactory() const {
        const std::string url = database_->url();
        if (sqlite()) {
            return [url]() -> std::unique_ptr<server::SqlConnection> {
                return std::make_unique<server::SqliteConnection>(
                    url, server::SqliteConnection::Options{});
            };
        }
        return [url]() -> std::unique_ptr<server::SqlConnection> {
            return std::make_unique<server::PostgresConnection>(url);
        };
    }

    // A seeded store whose connections note what they run in `log_`.
    std::unique_ptr<server::SqlStore> recordedStore(std::size_t connections) {
        auto store = std::make_unique<server::SqlStore>(
            sqlite() ? server::SqliteStore::dialect() : server::PostgresStore::dialect(),
            RecordingConnection::recording(plainFactory(), log_), connections);
        // Seeding runs through the recorded connections as well, so the log already holds
        // statements and syncs when the store is returned. Tests that count from here take a mark
        // first.
        server::StoreSeeder::seedIfNew(*store);
        return store;
    }

    std::unique_ptr<TestDatabase> database_;
    std::shared_ptr<RecordingConnection::Log> log_ = std::make_shared<RecordingConnection::Log>();
};

// Different values of `who` give different install ids, so reports from separate callers do not
// land on the same player.
server::LeaderboardReport report(int who, int level) {
    return {"install-" + std::to_string(who), "P" + std::to_string(who), 1, level, 10, 0};
}

TEST_P(StoreConcurrencyTest, OneStoreOpensNoMoreConnectionsThanItsBound) {
    struct Case {
        std::size_t bound;
        int callers;
    };
    // The second case has four callers for each connection, so they must wait for one another's
    // connections instead of opening more.
    for (const Case c : {Case{1, 1}, Case{4, 16}}) {
        // A new log starts `opened` at 0 for this case. It has to be set before recordedStore(),
        // which hands the current log to the connections.
        log_ = std::make_shared<RecordingConnection::Log>();
        auto store = recordedStore(c.bound);
        std::vector<std::thread> callers;
        for (int t = 0; t < c.callers; ++t) {
            callers.emplace_back([&store, t] {
                for (int i = 0; i < 10; ++i) {
                    store->savePlayer({"player-" + std::to_string(t), "N", "1.0.0", i});
                    EXPECT_EQ(store->saveLeaderboard(report(t, 1 + i % 3)),
                              server::ReportOutcome::Stored);
                    store->leaderboard(1, "install-" + std::to_string(t), 0, 10);
                    store->revision();
                }
            });
        }
        for (auto& caller : callers) {
            caller.join();
        }
        EXPECT_LE(log_->opened.load(), static_cast<int>(c.bound)) << c.bound;
    }
}

TEST_P(StoreConcurrencyTest, AReportChecksItsPageAndIsWrittenInOneTransaction) {
    // With four connections to choose from, a check and a write that each borrowed their own could
    // end up on different ones.
    auto store = recordedStore(4);
    const std::size_t before = log_->copy().size();
    ASSERT_EQ(store->saveLeaderboard(report(1, 2)), server::ReportOutcome::Stored);
    const auto entries = log_->copy();
    // size() stands for "not found", so a check that never turns up fails the assert below. The
    // first matching check is kept, but the last matching write.
    std::size_t check = entries.size();
    std::size_t write = entries.size();
    for (std::size_t i = before; i < entries.size(); ++i) {
        if (entries[i].sql.find("MAX(level_num)") != std::string::npos && check == entries.size()) {
            check = i;
        }
        if (entries[i].sql.find("INSERT INTO leaderboard") != std::string::npos) {
            write = i;
        }
    }
    ASSERT_LT(check, write);
    EXPECT_EQ(entries[check].connection, entries[write].connection);
    // On that connection: a transaction opened before the check and not ended before the write.
    bool open = false;
    // Replays the statements of that one connection, since a BEGIN or COMMIT on another says
    // nothing about this transaction. The sequence BEGIN, check, COMMIT, write would end with
    // `open` false and fail the last expectation.
    for (std::size_t i = before; i <= write; ++i) {
        if (entries[i].connection != entries[check].connection) {
            continue;
        }
        const std::string& sql = entries[i].sql;
        if (sql.rfind("BEGIN", 0) == 0) {
            open = true;
        } else if (sql == "COMMIT" || sql == "ROLLBACK") {
            open = false;
        }
        if (i == check) {
            EXPECT_TRUE(open) << "the check runs outside a transaction";
        }
    }
    EXPECT_TRUE(open) << "the transaction of the check ended before the write";
}

TEST_P(StoreConcurrencyTest, ConcurrentReportsShareSyncsAndEachIsAnsweredOnceCommitted) {
    auto store = recordedStore(8);
    const int syncsBefore = log_->syncs.load();
    constexpr int kCallers = 32;
    constexpr int kEach = 10;
    // Holds the callers until each has its reader open, so that the saves overlap and have a
    // chance to share a commit.
    std::latch ready(kCallers);
    std::vector<std::thread> callers;
    for (int t = 0; t < kCallers; ++t) {
        callers.emplace_back([&, t] {
            // Reads only what is committed: it has its own connection, outside any transaction.
            auto reader = plainFactory()();
            ready.arrive_and_wait();
            for (int i = 0; i < kEach; ++i) {
                // Unique to this save, so finding the row proves that this very save is committed,
                // not an earlier one.
                const std::string id = "group-" + std::to_string(t) + "-" + std::to_string(i);
                store->savePlayer({id, "N", "1.0.0", i});
                EXPECT_EQ(
                    reader->query("SELECT gems FROM players WHERE install_id = ?", {id}).size(), 1u)
                    << id << " was answered before it was committed";
            }
        });
    }
    for (auto& caller : callers) {
        caller.join();
    }
    // 32 callers with 10 saves each make 320 saves. A commit for each would give 320 syncs, so a
    // lower count means that some shared one. On PostgreSQL only the visibility of each row is
    // checked.
    const int syncs = log_->syncs.load() - syncsBefore;
    if (sqlite()) {
        EXPECT_LT(syncs, kCallers * kEach);
    }
}

// Each thread plays one server start: open the database, seed it if it is new, then import the
// bundled content. The latch releases the four together, so they compete to set up the same empty
// database.
TEST_P(StoreConcurrencyTest, ServersStartingTogetherOnAnEmptyDatabaseAllComeUp) {
    constexpr int kServers = 4;
    std::latch start(kServers);
    // Sized before the threads start, and each thread writes only its own slot, so the vectors
    // need no lock. They are read after the joins.
    std::vector<std::unique_ptr<server::Store>> stores(kServers);
    std::vector<std::string> failures(kServers);
    std::vector<std::thread> servers;
    for (int s = 0; s < kServers; ++s) {
        servers.emplace_back([&, s] {
            start.arrive_and_wait();
            // An exception that left the thread function would end the whole process, so its text
            // is kept and reported after the joins.
            try {
                stores[s] = server::StoreLocation(database_->url()).open(2);
                server::StoreSeeder::seedIfNew(*stores[s]);
                stores[s]->importContent(server::ContentLoader::bundled(), {});
            } catch (const std::exception& failure) {
                failures[s] = failure.what();
            }
        });
    }
    for (auto& thread : servers) {
        thread.join();
    }
    for (int s = 0; s < kServers; ++s) {
        EXPECT_EQ(failures[s], "") << s;
    }
    // Four seedings and four imports of the same content must leave a single revision: whoever
    // comes later has to find the content in place and add nothing.
    EXPECT_EQ(server::StoreLocation(database_->url()).open(1)->revision(), 1);
}

HEARTHWARD_BOTH_STORES(StoreConcurrencyTest);

}  // namespace
}  // namespace servertest
