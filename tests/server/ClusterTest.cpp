// The back end as deployed: HAProxy in front of three servers on one PostgreSQL
// (server/scripts/cluster.sh), under a bounded load of reports and downloads through the proxy
// while one server is killed and started again and the database is stopped and started again.
// No report that was acknowledged is lost, every download that ends is whole and exact, and
// every server serves again within 5 s of the database's return.

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/ContentTable.h"
#include "tests/server/ClientRequests.h"

namespace servertest {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// HEARTHWARD_SOURCE_DIR has to be defined by the build as a string literal. The path goes between
// single quotes in runScript()'s command line, so spaces in it do no harm.
const std::string kScript = std::string(HEARTHWARD_SOURCE_DIR) + "/server/scripts/cluster.sh";
// Small pages, so that a download spans several of them and follows its cursor.
constexpr int kPageLength = 20;
// Each reporter's number becomes part of its install ids, so reporters never send the same id as
// one another.
constexpr int kReporters = 3;
constexpr int kDownloaders = 2;
// A client waits this long before it tries again after a failure.
constexpr auto kRetryPause = 20ms;
// Far beyond what any step takes on a loaded machine; only a hang reaches it.
constexpr auto kStepDeadline = 90s;
// Measured from the moment the script's start-database returns, so the database's own start-up is
// not counted.
constexpr auto kBackAfterDatabase = 5s;

// The second test looks in /usr/sbin directly, since that directory may be absent from an ordinary
// user's PATH. Either one succeeding is enough.
bool haproxyInstalled() {
    return std::system("command -v haproxy >/dev/null 2>&1 || test -x /usr/sbin/haproxy") == 0;
}

// Runs the cluster script and returns what it printed, or nullopt when it failed.
std::optional<std::string> runScript(const std::string& arguments) {
    // The assignments in front of the script set its environment for this one command. The
    // arguments join the shell line as they stand, so callers put the quotes around paths
    // themselves, as the tests do with dir_.
    const std::string command = "HEARTHWARD_SERVER_BINARY='" HEARTHWARD_SERVER_BINARY
                                "' HEARTHWARD_CLUSTER_SERVER_ARGS='--quiet --rate-limit 0' "
                                "HEARTHWARD_CLUSTER_DB_CONNECTIONS=8 '" +
                                kScript + "' " + arguments;
    // Only standard output is captured; the script's error output goes to the test's own. Reading
    // ends when every process holding the pipe has closed it, so a server left running must not
    // keep the script's standard output open.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return std::nullopt;
    }
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe)) {
        out += buffer;
    }
    // pclose() waits for the shell and gives its wait status, which is 0 only for a normal exit
    // with code 0. Output printed before a failure is dropped with it.
    return ::pclose(pipe) == 0 ? std::optional<std::string>(out) : std::nullopt;
}

// The `export NAME='value'` lines of the script's start.
std::map<std::string, std::string> exportsOf(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (line.rfind("export ", 0) != 0 || equals == std::string::npos || line.size() < 2) {
            continue;
        }
        // Cuts out the name after the 7 characters of "export " and the value without its two
        // quotes. For export A='xy' the line has 13 characters and '=' is at 8: the name is
        // substr(7, 1), A, and the value substr(10, 2), xy.
        values[line.substr(7, equals - 7)] = line.substr(equals + 2, line.size() - equals - 3);
    }
    return values;
}

// Splits at runs of whitespace. Empty text gives no words, so an export that was not printed shows
// up in SetUp() as a wrong number of ports.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

// Takes what follows the last colon: a URL ending in ":8080" gives 8080, and so does one with a
// slash after it, since stoi stops at the first character that is not a digit. A URL without a
// port makes stoi throw.
int portOf(const std::string& url) {
    return std::stoi(url.substr(url.rfind(':') + 1));
}

// Allows 2 s to connect and 20 s to read. Both stay well below kStepDeadline, so a request stuck
// on a dead server fails and is retried before progresses() calls it a hang. With keep-alive,
// requests on one client share a connection, so each load thread makes its own client.
std::unique_ptr<httplib::Client> clientOn(int port) {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_connection_timeout(2, 0);
    client->set_read_timeout(20, 0);
    client->set_keep_alive(true);
    return client;
}

// Writes one row as compact JSON with its members in the order received. Comparing these texts
// therefore also catches a changed number format or member order, which comparing parsed values
// would let through.
std::string textOf(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

struct Download {
    // False when some request got no 200 answer. The rows then hold only the pages read so far and
    // must not be compared with anything.
    bool finished = false;
    // Why a finished download is wrong; empty when it is right.
    std::string fault;
    std::vector<std::string> rows;
};

// A fresh client's download of every wave row: the count pins it, its pages follow the cursor.
// A failed request ends it unfinished, as the game's would, to be started again.
Download downloadAll(httplib::Client& client) {
    Download download;
    rapidjson::Document count;
    auto counted = client.Get(ClientRequests::waves(1, "", true, kPageLength));
    if (!counted || counted->status != 200) {
        return download;
    }
    count.Parse(counted->body.c_str(), counted->body.size());
    if (count.HasParseError() || !count.HasMember("totalcount") || !count["totalcount"].IsInt() ||
        !count.HasMember("requestTime") || !count["requestTime"].IsString()) {
        download.finished = true;
        download.fault = "count answer unreadable: " + counted->body;
        return download;
    }
    const int total = count["totalcount"].GetInt();
    std::string token = count["requestTime"].GetString();
    const std::string& member = server::ContentTable::waves().listMember();
    // The list ends at the first empty page, so the bound leaves room for one. With 153 rows, 153
    // / 20 + 2 is 9: pages 1 to 8 carry rows, the eighth 13 of them, and page 9 is empty. An exact
    // multiple such as 160 gives 10, one page more than needed.
    for (int page = 1; page <= total / kPageLength + 2; ++page) {
        auto answer = client.Get(ClientRequests::waves(page, token, false, kPageLength));
        if (!answer || answer->status != 200) {
            return download;
        }
        rapidjson::Document document;
        document.Parse(answer->body.c_str(), answer->body.size());
        if (document.HasParseError() || !document.HasMember(member.c_str()) ||
            !document[member.c_str()].IsArray() || !document.HasMember("requestTime") ||
            !document["requestTime"].IsString()) {
            download.finished = true;
            download.fault = "page unreadable: " + answer->body;
            return download;
        }
        const auto& rows = document[member.c_str()].GetArray();
        if (rows.Empty()) {
            download.finished = true;
            // The empty page ends the download, and only here can the total be judged: a row
            // skipped or repeated between pages makes the sum differ from the count.
            if (static_cast<int>(download.rows.size()) != total) {
                download.fault = "count said " + std::to_string(total) + ", pages gave " +
                                 std::to_string(download.rows.size());
            }
            return download;
        }
        for (const auto& row : rows) {
            download.rows.push_back(textOf(row));
        }
        // Each page is asked for with the token of the answer before it, the first with the
        // count's, so pages can only be fetched one after another.
        token = document["requestTime"].GetString();
    }
    download.finished = true;
    download.fault = "pages went on past the count";
    return download;
}

// The players' side: reporters send reports until one is acknowledged, then the next;
// downloaders download everything again and again.
class Load {
public:
    Load(int proxyPort, std::vector<std::string> reference)
        : port_(proxyPort), reference_(std::move(reference)) {
        // Sorted before the threads start, since they read it without a lock from then on.
        std::sort(reference_.begin(), reference_.end());
        for (int r = 0; r < kReporters; ++r) {
            threads_.emplace_back([this, r] { report(r); });
        }
        for (int d = 0; d < kDownloaders; ++d) {
            threads_.emplace_back([this] { download(); });
        }
    }
    ~Load() { stop(); }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    // Can be called twice: the test stops the load to read final results, and the destructor calls
    // it again and finds nothing joinable. Joining waits for requests in flight, so an answer that
    // arrives late is still recorded.
    void stop() {
        stopping_ = true;
        for (auto& thread : threads_) {
            if (thread.joinable()) {
                thread.join();
            }
        }
    }

    std::size_t acknowledgedCount() {
        std::lock_guard<std::mutex> lock(mutex_);
        return acknowledged_.size();
    }
    // Hands out a copy, so the caller can walk it while reporters keep adding.
    std::vector<std::string> acknowledged() {
        std::lock_guard<std::mutex> lock(mutex_);
        return acknowledged_;
    }
    std::vector<std::string> faults() {
        std::lock_guard<std::mutex> lock(mutex_);
        return faults_;
    }
    int downloads() const { return downloads_; }
    int failedRequests() const { return failedRequests_; }

    // Waits until the load made this much more progress than it has now; false on a hang.
    bool progresses(std::size_t reports, int downloads) {
        // The goals count from now: with 35 reports acknowledged, asking for 20 waits for 55. Both
        // goals must be met, and a download already under way at the call counts when it ends.
        const std::size_t reportGoal = acknowledgedCount() + reports;
        const int downloadGoal = downloads_ + downloads;
        const auto deadline = Clock::now() + kStepDeadline;
        while (acknowledgedCount() < reportGoal || downloads_ < downloadGoal) {
            if (Clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

private:
    void report(int reporter) {
        auto client = clientOn(port_);
        for (int n = 0; !stopping_; ++n) {
            // Reporter 1's third report is "cluster-1-2". The prefix is what storedReports()
            // selects by, so the two must change together.
            const std::string id = "cluster-" + std::to_string(reporter) + "-" + std::to_string(n);
            while (!stopping_) {
                // The same id is sent again until it gets a 200. A report may have been stored
                // although its answer was lost, so repeating it must be harmless, and the test
                // never treats an extra stored id as an error.
                auto answer = client->Get(ClientRequests::saveTop(id, "Load", 3, 1, 1));
                if (answer && answer->status == 200) {
                    rapidjson::Document document;
                    document.Parse(answer->body.c_str(), answer->body.size());
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (!document.HasParseError() && document.IsObject() &&
                        document.HasMember("status") && document["status"].IsInt() &&
                        document["status"].GetInt() == 1) {
                        acknowledged_.push_back(id);
                    } else {
                        // A 200 without status 1 is a fault and not a failure to retry: the
                        // reporter notes it and goes on to the next id.
                        faults_.push_back("report answered 200 without success: " + answer->body);
                    }
                    break;
                }
                ++failedRequests_;
                std::this_thread::sleep_for(kRetryPause);
            }
        }
    }

    void download() {
        auto client = clientOn(port_);
        while (!stopping_) {
            Download result = downloadAll(*client);
            if (!result.finished) {
                ++failedRequests_;
                std::this_thread::sleep_for(kRetryPause);
                continue;
            }
            // Both sides are sorted, so the order of rows does not matter but their number does: a
            // row given twice in place of another is caught even when the total agrees with the
            // count.
            std::sort(result.rows.begin(), result.rows.end());
            if (result.fault.empty() && result.rows != reference_) {
                result.fault = "rows differ from the reference download";
            }
            if (!result.fault.empty()) {
                std::lock_guard<std::mutex> lock(mutex_);
                faults_.push_back(result.fault);
            }
            // Wrong downloads count too, so a fault is reported through faults() and does not look
            // like a hang in progresses().
            ++downloads_;
        }
    }

    int port_;
    std::vector<std::string> reference_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> downloads_{0};
    std::atomic<int> failedRequests_{0};
    // Guards acknowledged_ and faults_ only; the counters and the stop flag are atomic. It is
    // taken after a request has ended, so a slow answer never blocks the other threads.
    std::mutex mutex_;
    std::vector<std::string> acknowledged_;
    std::vector<std::string> faults_;
    std::vector<std::thread> threads_;
};

// Every test gets a cluster of its own, started in SetUp() and stopped in TearDown().
class ClusterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("HEARTHWARD_TEST_POSTGRES_URL")) {
            GTEST_SKIP() << "no PostgreSQL for tests on this machine";
        }
        if (!haproxyInstalled()) {
            GTEST_SKIP() << "no haproxy (scripts/install-deps.sh installs it)";
        }
        auto started = runScript("start");
        ASSERT_TRUE(started) << "cluster.sh start failed";
        cluster_ = exportsOf(*started);
        // Kept before the later checks: GoogleTest runs TearDown() even after a fatal failure
        // here, and a non-empty dir_ is what tells it that there is a cluster to stop.
        dir_ = cluster_["HEARTHWARD_CLUSTER_DIR"];
        ASSERT_FALSE(dir_.empty());
        for (const std::string& port : words(cluster_["HEARTHWARD_CLUSTER_SERVER_PORTS"])) {
            serverPorts_.push_back(std::stoi(port));
        }
        ASSERT_EQ(serverPorts_.size(), 3u);
        proxyPort_ = portOf(cluster_["HEARTHWARD_CLUSTER_URL"]);
    }

    void TearDown() override {
        if (!dir_.empty()) {
            runScript("stop '" + dir_ + "'");
        }
    }

    // Install ids of the stored reports of this test's load.
    std::set<std::string> storedReports() {
        // A failed connection or query leaves the set empty, so each acknowledged report then
        // counts as lost and the test fails instead of passing unchecked.
        std::set<std::string> ids;
        PGconn* db = PQconnectdb(cluster_["HEARTHWARD_CLUSTER_DATABASE_URL"].c_str());
        if (PQstatus(db) == CONNECTION_OK) {
            PGresult* result =
                PQexec(db, "SELECT install_id FROM leaderboard WHERE install_id LIKE 'cluster-%'");
            if (PQresultStatus(result) == PGRES_TUPLES_OK) {
                for (int row = 0; row < PQntuples(result); ++row) {
                    ids.insert(PQgetvalue(result, row, 0));
                }
            }
            PQclear(result);
        }
        // libpq needs PQfinish() even when the connection failed, as the object is allocated
        // either way.
        PQfinish(db);
        return ids;
    }

    // The status a server answers /health with directly, 0 when it gives no answer.
    static int healthOf(int port) {
        // A new client for each call, so the answer never depends on a connection opened before a
        // restart.
        auto client = clientOn(port);
        auto answer = client->Get("/health");
        return answer ? answer->status : 0;
    }

    std::map<std::string, std::string> cluster_;
    std::string dir_;
    // In the script's order and counted from 0, while the script's restart-server counts from 1:
    // serverPorts_[1] is its server 2.
    std::vector<int> serverPorts_;
    int proxyPort_ = 0;
};

TEST_F(ClusterTest, LoadThroughTheProxyLosesNothingWhenAServerAndTheDatabaseRestart) {
    auto proxy = clientOn(proxyPort_);
    // Taken before any load or outage, as the measure for every later download. It must hold rows,
    // or equal downloads would prove nothing.
    const Download reference = downloadAll(*proxy);
    ASSERT_TRUE(reference.finished);
    ASSERT_EQ(reference.fault, "");
    ASSERT_FALSE(reference.rows.empty());

    // If an assertion below returns early, the destructor joins the threads before TearDown()
    // stops the cluster under them.
    Load load(proxyPort_, reference.rows);
    ASSERT_TRUE(load.progresses(20, 1));

    const pid_t victim = std::stoi(words(cluster_["HEARTHWARD_CLUSTER_SERVER_PIDS"]).at(1));
    // SIGKILL cannot be caught, so the server gets no chance to finish its answers or close its
    // connections in order.
    ASSERT_EQ(::kill(victim, SIGKILL), 0);
    ASSERT_TRUE(load.progresses(20, 1)) << "the proxy did not route around the killed server";
    ASSERT_TRUE(runScript("restart-server '" + dir_ + "' 2")) << "server 2 did not start again";
    // Asked once without waiting, so restart-server must not return before the server serves.
    EXPECT_EQ(healthOf(serverPorts_[1]), 200);
    ASSERT_TRUE(load.progresses(20, 1));

    ASSERT_TRUE(runScript("stop-database '" + dir_ + "'"));
    // Without its database a server answers at once that it cannot serve: neither a hang nor a
    // success.
    for (int port : serverPorts_) {
        // No answer within the client's timeouts gives 0, which fails the check below just as a
        // 200 does.
        const int status = healthOf(port);
        EXPECT_TRUE(status == 503 || status == 500) << "port " << port << " answered " << status;
    }
    ASSERT_TRUE(runScript("start-database '" + dir_ + "'"));
    // One starting point for all three servers, which are asked in turn. A time printed for a
    // later port includes the wait for those before it, so it is an upper limit for that server.
    const auto back = Clock::now();
    for (int port : serverPorts_) {
        // Waits up to the long deadline and not just 5 s, so a server that is late still has its
        // real time printed before the check fails.
        while (healthOf(port) != 200 && Clock::now() - back < kStepDeadline) {
            std::this_thread::sleep_for(kRetryPause);
        }
        const auto took = std::chrono::duration<double>(Clock::now() - back).count();
        std::printf("server on port %d serves again %.3f s after the database's return\n", port,
                    took);
        EXPECT_LE(Clock::now() - back, kBackAfterDatabase) << "port " << port;
    }
    ASSERT_TRUE(load.progresses(20, kDownloaders));
    // All threads have ended after this, so the list of acknowledged reports is final before the
    // database is read.
    load.stop();

    EXPECT_EQ(load.faults(), std::vector<std::string>{});
    const std::set<std::string> stored = storedReports();
    std::vector<std::string> lost;
    for (const std::string& id : load.acknowledged()) {
        if (!stored.count(id)) {
            lost.push_back(id);
        }
    }
    EXPECT_EQ(lost, std::vector<std::string>{});
    std::printf("%zu reports acknowledged, %d downloads finished, %d requests failed and retried\n",
                load.acknowledged().size(), load.downloads(), load.failedRequests());
}

}  // namespace
}  // namespace servertest
