// A PostgreSQL restart ends every connection a server holds: the pool must not lend one of those
// again, so the first request after the database is back is already answered. The restart is
// played by ending this test's own backends on the shared test cluster.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "server/ConnectionPool.h"
#include "server/PostgresConnection.h"
#include "server/PostgresStore.h"
#include "server/SqlStore.h"
#include "server/StoreError.h"
#include "server/StoreLocation.h"
#include "server/StoreSeeder.h"
#include "tests/server/ClientRequests.h"
#include "tests/server/LoopbackServer.h"
#include "tests/server/TestDatabase.h"

namespace servertest {
namespace {

class ConnectionPoolReconnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::available("postgresql")) {
            GTEST_SKIP() << "no PostgreSQL test cluster";
        }
        database_ = std::make_unique<TestDatabase>("postgresql");
        url_ = database_->url() + "&application_name=" + applicationName_;
    }

    server::ConnectionPool::Factory factory() const {
        return [url = url_]() -> std::unique_ptr<server::SqlConnection> {
            return std::make_unique<server::PostgresConnection>(url);
        };
    }

    // Ends every backend serving this test and waits until they are gone, as a restart does.
    // Returns how many there were.
    int endOurBackends() const {
        PGconn* admin = PQconnectdb(std::getenv("HEARTHWARD_TEST_POSTGRES_URL"));
        if (PQstatus(admin) != CONNECTION_OK) {
            PQfinish(admin);
            return -1;
        }
        const std::string sql =
            "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
            "WHERE application_name = '" +
            applicationName_ + "'";
        PGresult* result = PQexec(admin, sql.c_str());
        const int ended = PQresultStatus(result) == PGRES_TUPLES_OK ? PQntuples(result) : -1;
        PQclear(result);
        PQfinish(admin);
        return ended;
    }

    // Digits and letters only, so it can stand in the statement above.
    const std::string applicationName_ = "hwreconnect" + std::to_string(getpid());
    std::unique_ptr<TestDatabase> database_;
    std::string url_;
};

std::int64_t selectOne(server::SqlConnection& connection) {
    return std::get<std::int64_t>(connection.query("SELECT 1::int8", {}).at(0).at(0));
}

TEST_F(ConnectionPoolReconnectTest, NoIdleConnectionEndedByTheDatabaseIsLentAgain) {
    constexpr std::size_t kCapacity = 3;
    server::ConnectionPool pool(factory(), kCapacity);
    {
        // Held together, so the pool opens all of them.
        server::ConnectionPool::Lease first = pool.acquire();
        server::ConnectionPool::Lease second = pool.acquire();
        server::ConnectionPool::Lease third = pool.acquire();
        for (auto* lease : {&first, &second, &third}) {
            ASSERT_EQ(selectOne(**lease), 1);
        }
    }
    ASSERT_EQ(endOurBackends(), static_cast<int>(kCapacity));
    for (std::size_t i = 0; i < kCapacity; ++i) {
        EXPECT_NO_THROW(EXPECT_EQ(pool.with(selectOne), 1)) << "request " << i;
    }
}

TEST_F(ConnectionPoolReconnectTest, ServerAnswersTheFirstRequestAfterTheDatabaseReturns) {
    auto store = server::StoreLocation(url_).open(4);
    server::StoreSeeder::seedIfNew(*store);
    LoopbackServer server(*store);
    auto before = server.get("/health");
    ASSERT_TRUE(before);
    ASSERT_EQ(before->status, 200);
    ASSERT_GT(endOurBackends(), 0);
    auto after = server.get("/health");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200) << after->body;
}

// A loopback port that refuses every connection for as long as this lives: bound, never listening.
class RefusingPort {
public:
    RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~RefusingPort() {
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }

private:
    int socket_;
    int port_ = 0;
};

TEST_F(ConnectionPoolReconnectTest, RequestWhileTheDatabaseIsAwayIsRefusedForRetryThenServed) {
    RefusingPort away;
    ASSERT_GT(away.port(), 0);
    auto target = std::make_shared<std::atomic<bool>>(true);
    const std::string deadUrl =
        "postgresql://postgres@127.0.0.1:" + std::to_string(away.port()) + "/postgres";
    server::SqlStore store(
        server::PostgresStore::dialect(),
        [url = url_, deadUrl, target]() -> std::unique_ptr<server::SqlConnection> {
            return std::make_unique<server::PostgresConnection>(*target ? url : deadUrl);
        },
        2);
    server::StoreSeeder::seedIfNew(store);
    LoopbackServer server(store);
    ASSERT_GT(endOurBackends(), 0);
    *target = false;
    auto during = server.get(ClientRequests::waves(1, "", false));
    ASSERT_TRUE(during);
    EXPECT_EQ(during->status, 503) << during->body;
    EXPECT_EQ(during->get_header_value("Retry-After"), "1");
    *target = true;
    auto after = server.get("/health");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200) << after->body;
}

}  // namespace
}  // namespace servertest
