// A front told to stop while it owes an answer: it takes no new connection, and the answer
// being made still goes out whole before the connection closes.

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "server/SqliteStore.h"
#include "server/StoreSeeder.h"
#include "tests/server/ClientRequests.h"
#include "tests/server/LoopbackServer.h"
#include "tests/server/RawConnection.h"
#include "tests/server/TestDatabase.h"

namespace servertest {
namespace {

// A store whose leaderboard read waits until the test lets it go on.
class HeldStore : public server::SqliteStore {
public:
    using SqliteStore::SqliteStore;

    server::LeaderboardPage leaderboard(std::int64_t pageId, const std::string& installId,
                                        std::int64_t offset, std::int64_t limit) override {
        entered.count_down();
        released.wait();
        return SqliteStore::leaderboard(pageId, installId, offset, limit);
    }

    std::latch entered{1};
    std::latch released{1};
};

bool accepts(int port) {
    try {
        RawConnection probe(port);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

TEST(ApiServerStopTest, ARequestBeingAnsweredWhenTheServerStopsIsAnsweredInFull) {
    TestDatabase database("sqlite");
    HeldStore store(database.url(), 4, {});
    server::StoreSeeder::seedIfNew(store);
    auto server = std::make_unique<LoopbackServer>(store);
    const int port = server->port();
    RawConnection client(port);
    client.send("GET " + ClientRequests::categoryTop("feedfacefeedface", "x", 1, 1) +
                " HTTP/1.1\r\nHost: x\r\n\r\n");
    store.entered.wait();

    std::thread stopping([&server] { server.reset(); });
    while (accepts(port)) {
    }
    store.released.count_down();
    const std::string answer = client.readToClose();
    stopping.join();
    EXPECT_EQ(RawConnection::statusesOf(answer), std::vector<int>{200}) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    EXPECT_NE(answer.find("\"userlist\""), std::string::npos) << answer;
}

}  // namespace
}  // namespace servertest
