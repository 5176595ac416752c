// The server process killed with SIGKILL, the hardest stop there is: in the middle of an import
// and under a stream of reports. On restart nothing committed is lost and no import is half
// there.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "server/ContentTable.h"
#include "server/StoreSeeder.h"
#include "tests/server/ChildProcess.h"
#include "tests/server/ClientRequests.h"
#include "tests/server/StoreTestBase.h"
#include "tests/server/TestDatabase.h"

namespace servertest {
namespace {

// The parameter names the kind of store. The server binary runs as a child process on the test's
// own database, so a kill hits only the child, and the test then opens the same database itself to
// see what survived.
class CrashTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running, so database_ is not used while
        // null.
        if (!TestDatabase::available(GetParam())) {
            GTEST_SKIP() << "no PostgreSQL test cluster";
        }
        database_ = std::make_unique<TestDatabase>(GetParam());
        // The import test counts on this seeding to leave revision 1 with 153 waves.
        server::StoreSeeder::seedIfNew(*database_->open(1));
    }

    // Puts the binary first and the database last: {"import", dir} becomes binary, import, dir,
    // --database, url.
    std::vector<std::string> command(std::vector<std::string> args) const {
        args.insert(args.begin(), HEARTHWARD_SERVER_BINARY);
        args.push_back("--database");
        args.push_back(database_->url());
        return args;
    }

    std::unique_ptr<TestDatabase> database_;
};

// Row 0, column 2 of the first table is the page's name. An empty table or a value that is not
// text throws, which fails the test.
std::string pageName(server::Store& store) {
    return std::get<std::string>(store.baseDataSince(0).tables[0].at(0)[2]);
}

TEST_P(CrashTest, KilledMidImportLeavesTheOldContentOrTheNewOneWhole) {
    // The shipped content, a renamed page (the first table written) and 20000 more wave rows
    // (the last), so the kill lands while the import's transaction is open.
    const std::string dir = database_->directory() + "/big";
    std::filesystem::create_directories(dir);
    for (const char* script : {"schema.sql", "content.sql"}) {
        std::filesystem::copy_file(std::string(HEARTHWARD_SOURCE_DIR) + "/data/" + script,
                                   dir + "/" + script);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the child reads it. The recursion yields the ids 1000 to 20999, which is 20000 rows.
    std::ofstream(dir + "/zz_more.sql")
        << "UPDATE t_tf_page SET page_name = 'Renamed';\n"
           "INSERT INTO t_tf_level_monster (id, page_id, level_num, batch_num, seq_id)\n"
           "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 20999)\n"
           "SELECT i, 1, 1, 1, 1 FROM n;\n";

    {
        ChildProcess import(command({"import", dir}));
        std::string line;
        // Waiting for the first table's progress line is what places the kill after the import has
        // begun writing.
        ASSERT_TRUE(import.waitForLine("t_tf_page:", line)) << "the import printed no progress";
        import.kill(SIGKILL);
        // Death by a signal is reported as 128 plus its number, here 137. Waiting also makes sure
        // the child is gone before the store is opened.
        EXPECT_EQ(import.wait(), 128 + SIGKILL);
    }
    {
        auto store = database_->open(1);
        const std::int64_t revision = store->revision();
        const std::int64_t waves = store->waveCountSince(0).total;
        const std::string name = pageName(*store);
        // The three values must agree: 153 shipped waves and 20000 more make 20153, and revision 1
        // with 20153 waves would be half an import.
        const bool old = revision == 1 && waves == 153 && name == "Green Meadows";
        const bool whole = revision == 2 && waves == 20153 && name == "Renamed";
        EXPECT_TRUE(old || whole) << "revision " << revision << ", " << waves << " waves, " << name;
        // Both outcomes pass, so the test report records which one this run met.
        RecordProperty("killed_before_commit", old ? "yes" : "no");
    }
    // The store takes the same import afterwards, whole.
    ChildProcess again(command({"import", dir}));
    std::string line;
    // Reads the output to its end, so the child cannot stall on lines nobody takes.
    while (again.readLine(line)) {
    }
    EXPECT_EQ(again.wait(), 0);
    auto store = database_->open(1);
    // Holds on both paths: if the killed import had already committed, repeating the same content
    // must not raise the revision to 3.
    EXPECT_EQ(store->revision(), 2);
    // Counts only rows newer than revision 1, so the 153 unchanged waves stay out.
    EXPECT_EQ(store->waveCountSince(1).total, 20000);
    EXPECT_EQ(pageName(*store), "Renamed");
}

TEST_P(CrashTest, KilledUnderReportLoadLosesNoAcknowledgedReport) {
    // Port 0 lets the system pick a free port, which is then read from the end of the "serving"
    // line.
    auto server = std::make_unique<ChildProcess>(
        command({"serve", "--port", "0", "--rate-limit", "0", "--threads", "8", "--quiet"}));
    std::string line;
    ASSERT_TRUE(server->waitForLine("serving ", line));
    const int port = std::stoi(line.substr(line.rfind(':') + 1));

    constexpr int kClients = 4;
    constexpr int kAcknowledgedBeforeKill = 400;
    std::atomic<int> acknowledged{0};
    std::mutex mutex;
    std::condition_variable progressed;
    // Guarded by the mutex, unlike the atomic counter above.
    int running = kClients;
    // Each client writes only its own slot, and the slots are read after the joins, so they need
    // no lock.
    std::vector<int> lastAcknowledged(kClients, 0);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            const std::string id = "crashtest-client-" + std::to_string(c);
            // Gems rise by one with each report, so the stored number tells which report was the
            // last to commit.
            for (int gems = 1; gems <= 100000; ++gems) {
                auto result = client.Get(ClientRequests::savePlayer(id, "P", gems).c_str());
                if (!result || result->status != 200) {
                    break;
                }
                lastAcknowledged[c] = gems;
                // Notifying without the lock can miss the waiter just before it sleeps, but each
                // later acknowledgement and each ending client notifies again.
                if (++acknowledged >= kAcknowledgedBeforeKill) {
                    progressed.notify_all();
                }
            }
            std::lock_guard<std::mutex> lock(mutex);
            // Lets the wait end when all clients have failed early; otherwise the test would hang
            // instead of failing at the count below.
            --running;
            progressed.notify_all();
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        progressed.wait(lock,
                        [&] { return acknowledged >= kAcknowledgedBeforeKill || running == 0; });
    }
    server->kill(SIGKILL);
    EXPECT_EQ(server->wait(), 128 + SIGKILL);
    // The joins return because requests to the dead server fail and break each client's loop.
    for (auto& client : clients) {
        client.join();
    }
    server.reset();
    ASSERT_GE(acknowledged.load(), kAcknowledgedBeforeKill);

    // Restarted on the same store, the server serves again and holds every report it answered.
    ChildProcess restarted(command({"serve", "--port", "0", "--quiet"}));
    ASSERT_TRUE(restarted.waitForLine("serving ", line));
    httplib::Client probe("127.0.0.1", std::stoi(line.substr(line.rfind(':') + 1)));
    auto health = probe.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    auto store = database_->open(1);
    for (int c = 0; c < kClients; ++c) {
        auto player = store->player("crashtest-client-" + std::to_string(c));
        ASSERT_TRUE(player.has_value()) << c;
        // The one report in flight at the kill may or may not have committed.
        EXPECT_GE(player->gems, lastAcknowledged[c]) << c;
        // A client last answered at 120 may find 120 or 121 stored, but not 122, since it sends a
        // report only after the previous one is answered.
        EXPECT_LE(player->gems, lastAcknowledged[c] + 1) << c;
    }
    // SIGTERM can be handled, so here the server has to stop in order and exit with 0, not 128 +
    // 15.
    restarted.kill(SIGTERM);
    EXPECT_EQ(restarted.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, CrashTest, ::testing::Values("sqlite", "postgresql"),
                         ::servertest::storeName);

}  // namespace
}  // namespace servertest
