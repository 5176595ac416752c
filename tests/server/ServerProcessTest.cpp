// The server as the operator runs it: its listening socket and its stop on SIGTERM.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "server/StoreSeeder.h"
#include "tests/server/ChildProcess.h"
#include "tests/server/RawConnection.h"
#include "tests/server/TestDatabase.h"

namespace servertest {
namespace {

class ServerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>("sqlite");
        server::StoreSeeder::seedIfNew(*database_->open(1));
    }

    // Starts the server on a free port and returns that port, or 0 when it does not serve.
    int start(std::vector<std::string> extra) {
        std::vector<std::string> args = {HEARTHWARD_SERVER_BINARY,
                                         "serve",
                                         "--port",
                                         "0",
                                         "--quiet",
                                         "--rate-limit",
                                         "0",
                                         "--database",
                                         database_->url()};
        args.insert(args.end(), extra.begin(), extra.end());
        child_ = std::make_unique<ChildProcess>(args);
        std::string line;
        if (!child_->waitForLine("serving ", line)) {
            return 0;
        }
        return std::stoi(line.substr(line.rfind(':') + 1));
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ChildProcess> child_;
};

// The listen queue of the socket on the port, as the kernel reports it.
int listenQueueOf(int port) {
    const std::string command = "ss -Hltn 'sport = :" + std::to_string(port) + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return -1;
    }
    char state[32] = {};
    int queued = -1;
    int limit = -1;
    const int read = std::fscanf(pipe, "%31s %d %d", state, &queued, &limit);
    ::pclose(pipe);
    return read == 3 ? limit : -1;
}

int systemMaxBacklog() {
    std::ifstream in("/proc/sys/net/core/somaxconn");
    int value = -1;
    in >> value;
    return value;
}

TEST_F(ServerProcessTest, ListensWithTheLongestQueueTheSystemAllows) {
    const int port = start({});
    ASSERT_GT(port, 0);
    EXPECT_EQ(listenQueueOf(port), systemMaxBacklog());
    child_->kill(SIGTERM);
    EXPECT_EQ(child_->wait(), 0);
}

TEST_F(ServerProcessTest, SigtermClosesIdleAndTricklingConnectionsAndExits) {
    // A deadline far away: the stop must not wait for it.
    const int port = start({"--read-timeout-ms", "600000", "--keep-alive-s", "600"});
    ASSERT_GT(port, 0);
    RawConnection idle(port);
    RawConnection trickling(port);
    const std::string rest = "X-Pad: " + std::string(400, 'p') + "\r\n\r\n";
    trickling.send("GET /health HTTP/1.1\r\nHost: x\r\n");
    httplib::Client client("127.0.0.1", port);
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);

    child_->kill(SIGTERM);
    const std::size_t sent = trickling.trickle(rest, std::chrono::milliseconds(20));
    EXPECT_LT(sent, rest.size());
    EXPECT_EQ(trickling.readToClose(), "");
    EXPECT_EQ(idle.readToClose(), "");
    EXPECT_EQ(child_->wait(), 0);
}

}  // namespace
}  // namespace servertest
