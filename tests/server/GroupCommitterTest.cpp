// Writes committed as a group: those that arrive while a group commits form the next one, and a
// failing write fails alone, undone whole, while the others of its group are committed.

#include "server/GroupCommitter.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <mutex>
#include <thread>

#include "server/SqliteConnection.h"
#include "server/StoreError.h"
#include "tests/server/RecordingConnection.h"
#include "tests/server/TestDatabase.h"

namespace servertest {
namespace {

class GroupCommitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        server::SqliteConnection(path_, {}).executeScript("CREATE TABLE marks (id INTEGER)");
    }

    std::size_t marks(int id) {
        server::SqliteConnection reader(path_, {});
        return reader.query("SELECT id FROM marks WHERE id = ?", {id}).size();
    }

    static server::GroupCommitter::Write mark(int id) {
        return [id](server::SqlConnection& db) {
            db.execute("INSERT INTO marks (id) VALUES (?)", {id});
        };
    }

    TestDatabase database_{"sqlite"};
    std::string path_ = database_.url();
    std::shared_ptr<RecordingConnection::Log> log_ = std::make_shared<RecordingConnection::Log>();
    server::ConnectionPool pool_{RecordingConnection::recording(
                                     [this]() -> std::unique_ptr<server::SqlConnection> {
                                         return std::make_unique<server::SqliteConnection>(
                                             path_, server::SqliteConnection::Options{});
                                     },
                                     log_),
                                 2};
    std::mutex writer_;
    server::GroupCommitter committer_{pool_, writer_, "BEGIN IMMEDIATE"};
};

TEST_F(GroupCommitterTest, WritesWaitingTogetherShareOneCommitAndAFailureStaysWithItsWrite) {
    std::latch leading(1);
    std::latch letGo(1);
    std::thread first([&] {
        committer_.commit([&](server::SqlConnection& db) {
            leading.count_down();
            letGo.wait();
            mark(1)(db);
        });
    });
    leading.wait();
    const int commitsBefore = log_->syncs.load();

    std::thread good([&] { committer_.commit(mark(2)); });
    bool badFailed = false;
    std::thread bad([&] {
        try {
            committer_.commit([](server::SqlConnection& db) {
                mark(3)(db);
                db.execute("INSERT INTO nowhere (id) VALUES (1)", {});
            });
        } catch (const server::StoreError&) {
            badFailed = true;
        }
    });
    // Both wait behind the group in flight, so they form the next group together.
    while (committer_.waiting() < 2) {
        std::this_thread::yield();
    }
    letGo.count_down();
    first.join();
    good.join();
    bad.join();

    EXPECT_TRUE(badFailed);
    EXPECT_EQ(marks(1), 1u);
    EXPECT_EQ(marks(2), 1u);
    EXPECT_EQ(marks(3), 0u) << "the failing write was kept in part";
    // The first group's commit, then the second group's failed try and the good write alone.
    EXPECT_EQ(log_->syncs.load() - commitsBefore, 2);
}

TEST_F(GroupCommitterTest, EachGroupTakesTheWritesThatGatheredWhileTheOneBeforeItCommitted) {
    std::latch firstRunning(1);
    std::latch releaseFirst(1);
    std::latch secondRunning(1);
    std::latch releaseSecond(1);
    const auto held = [](int id, std::latch& running, std::latch& release) {
        return [id, &running, &release](server::SqlConnection& db) {
            running.count_down();
            release.wait();
            mark(id)(db);
        };
    };
    const auto before = committer_.totals();
    const int syncsBefore = log_->syncs.load();
    std::thread first([&] { committer_.commit(held(1, firstRunning, releaseFirst)); });
    firstRunning.wait();
    std::thread second([&] { committer_.commit(held(2, secondRunning, releaseSecond)); });
    while (committer_.waiting() < 1) {
        std::this_thread::yield();
    }
    releaseFirst.count_down();
    // The second write leads its own group now; two more gather behind it.
    secondRunning.wait();
    std::thread third([&] { committer_.commit(mark(3)); });
    std::thread fourth([&] { committer_.commit(mark(4)); });
    while (committer_.waiting() < 2) {
        std::this_thread::yield();
    }
    releaseSecond.count_down();
    for (std::thread* writer : {&first, &second, &third, &fourth}) {
        writer->join();
    }

    for (int id = 1; id <= 4; ++id) {
        EXPECT_EQ(marks(id), 1u) << "write " << id;
    }
    const auto after = committer_.totals();
    EXPECT_EQ(after.groups - before.groups, 3u);
    EXPECT_EQ(after.writes - before.writes, 4u);
    EXPECT_EQ(log_->syncs.load() - syncsBefore, 3);
}

}  // namespace
}  // namespace servertest
