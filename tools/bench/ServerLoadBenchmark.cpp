// Load on the web API server: 64 keep-alive clients on loopback (256 for the reports on SQLite,
// whose commits are grouped) for a fixed time against one endpoint, reporting requests a second,
// median and 99th-percentile latency and errors. Bounded in time (HEARTHWARD_BENCH_SECONDS, default
// 10) and in clients; it stops by itself.
//
// The leaderboard list and the reports also run against a baseline front on the same store in
// the same run: cpp-httplib with a thread per connection that reads, answers and writes each
// request itself, as the server was served before its event-driven front; the list runs on the
// event-driven front with its answer cache turned off as well.
//
// Reports on SQLite are bound by the disk's syncs: beside them stand the groups their commits
// formed and how many 4 KiB write-and-sync rounds a second the disk does in the store's
// directory, measured just before.
//
// SQLite runs on a file in a temporary directory; PostgreSQL on a schema of its own in the
// cluster named by HEARTHWARD_BENCH_POSTGRES_URL (skipped without it).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/ApiServer.h"
#include "server/ApiService.h"
#include "server/ContentLoader.h"
#include "server/SqlStore.h"
#include "server/StoreLocation.h"
#include "server/StoreSeeder.h"

namespace {

constexpr int kClients = 64;
constexpr int kExtraWaves = 5000;
constexpr int kBoardEntries = 1000;
const char* const kStoreNames[] = {"sqlite", "sqlite_sync_normal", "postgresql"};
const char* const kEndpointNames[] = {"leaderboard_list", "leaderboard_report", "wave_page_500"};
const char* const kFrontNames[] = {"event_front", "threaded_baseline", "event_front_uncached"};

// Text without a number parses as 0 and falls back to 10 s, as does a value above 120: "300" gives
// 10, not 120.
double seconds() {
    const char* text = std::getenv("HEARTHWARD_BENCH_SECONDS");
    const double value = text ? std::atof(text) : 10.0;
    return value > 0 && value <= 120 ? value : 10.0;
}

// Runs one statement on a connection of its own. Only a command without result rows counts as
// success; a query that returns rows would report false.
bool runOnCluster(const std::string& url, const std::string& sql) {
    PGconn* connection = PQconnectdb(url.c_str());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok) {
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
        PGresult* result = PQexec(connection, sql.c_str());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    PQfinish(connection);
    return ok;
}

// A store of its own for one run, removed afterwards.
class BenchStore {
public:
    BenchStore(int kind, int clients) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hearthward-bench-XXXXXX").string();
        directory_ = mkdtemp(pattern.data()) ? pattern : "";
        if (kind == 2) {
            const char* base = std::getenv("HEARTHWARD_BENCH_POSTGRES_URL");
            if (!base || !*base) {
                return;
            }
            cluster_ = base;
            schema_ = "hwbench_" + std::to_string(getpid());
            runOnCluster(cluster_, "DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
            if (!runOnCluster(cluster_, "CREATE SCHEMA " + schema_)) {
                return;
            }
            url_ = cluster_ + (cluster_.find('?') == std::string::npos ? "?" : "&") +
                   "options=-csearch_path%3D" + schema_;
        } else {
            url_ = directory_ + "/bench.db";
        }
        store_ =
            server::StoreLocation(url_).open(static_cast<std::size_t>(clients) + 16, kind != 1);
    }
    ~BenchStore() {
        store_.reset();
        if (!schema_.empty()) {
            runOnCluster(cluster_, "DROP SCHEMA " + schema_ + " CASCADE");
        }
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    server::Store* get() const { return store_.get(); }
    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
    std::string cluster_;
    std::string schema_;
    std::string url_;
    std::unique_ptr<server::Store> store_;
};

// Rounds of a 4 KiB write and a data sync in a second, over a file laid out beforehand as a
// store's write-ahead log is once it has wrapped: the most commits a second the disk allows.
double diskSyncsPerSecond(const std::string& directory) {
    const std::string path = directory + "/sync-probe";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return 0;
    }
    const std::string block(4096, 'x');
    constexpr int kBlocks = 1024;
    for (int i = 0; i < kBlocks; ++i) {
        ::write(fd, block.data(), block.size());
    }
    ::fsync(fd);
    long rounds = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end) {
        const auto at = static_cast<off_t>((rounds % kBlocks) * 4096);
        if (::pwrite(fd, block.data(), block.size(), at) < 0 || ::fdatasync(fd) != 0) {
            break;
        }
        ++rounds;
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(fd);
    ::unlink(path.c_str());
    return static_cast<double>(rounds) / elapsed;
}

void fill(server::Store& store) {
    server::StoreSeeder::seedIfNew(store);
    server::ContentSet content = server::ContentLoader::bundled();
    const auto& waves = server::ContentTable::waves();
    // Copies the first bundled wave as a template, so there must be at least one. The added rows
    // differ in column 0 alone, which runs from 1000 to 5999.
    server::SqlRow row = content.rows(waves).begin()->second;
    for (int i = 0; i < kExtraWaves; ++i) {
        row[0] = std::int64_t{1000 + i};
        content.put(waves, row);
    }
    store.importContent(content, {});
    for (int i = 0; i < kBoardEntries; ++i) {
        store.saveLeaderboard({"bench-board-" + std::to_string(i), "player" + std::to_string(i), 1,
                               1 + i % 13, i, 0});
    }
}

std::string target(int endpoint, int client, long request) {
    const std::string app = "appname=fendlyn&app=1310&appversion=1.0.0";
    const std::string install = "bench-client-" + std::to_string(client);
    switch (endpoint) {
        // Starts each client at a different one of the entries fill() stored: client 2 begins at
        // 74, and the number wraps from 999 to 0.
        case 0:
            return "/mobileuser/categorytop/?" + app +
                   "&page=1&lenght=100&goldcoin=0&nicename=x&installid=bench-board-" +
                   std::to_string((client * 37 + request) % kBoardEntries) +
                   "&gamemode=1&category=1&categoryname=grass&gamepoint=1&scorenum=0"
                   "&topbypoint=1&type=2&language=en";
        case 1:
            return "/saveMobileuserTop/?" + app +
                   "&gamepoint=0&userlevel=0&userscore=0&parentcategory=0&goldcoin=" +
                   std::to_string(request % 1000) + "&nicename=bench&installid=" + install +
                   "&gamemodecat=1&gamepointcat=" + std::to_string(1 + request % 13) +
                   "&category=1&categoryname=grass&scorenumcat=0&topbypoint=1&type=2&language=en";
        // Integer division gives 5153 / 500 = 10, so the pages run from 1 to 10: client 3's
        // request 12 asks for page 6.
        default:
            return "/tflevelmonster/?name=fendlyn&app=1310&vernum=1.0.0&lenght=500&page=" +
                   std::to_string(1 + (client + request) % ((kExtraWaves + 153) / 500)) +
                   "&updatetime=&onlygetcount=0&type=2&language=en";
    }
}

// ApiService behind cpp-httplib's thread-per-connection server.
class ThreadedBaseline {
public:
    ThreadedBaseline(server::Store& store, std::size_t threads) : service_(store) {
        http_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        http_.set_tcp_nodelay(true);
        http_.set_keep_alive_max_count(1000);
        http_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const auto question = request.target.find('?');
            const std::string query =
                question == std::string::npos ? "" : request.target.substr(question + 1);
            server::ApiService::Answer answer = service_.handle(request.path, query);
            response.status = answer.status;
            response.set_content(std::move(answer.body), "application/json; charset=utf-8");
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        serving_ = std::thread([this] { http_.listen_after_bind(); });
    }
    ~ThreadedBaseline() {
        while (!http_.is_running()) {
            std::this_thread::yield();
        }
        http_.stop();
        serving_.join();
    }
    int port() const { return port_; }

private:
    server::ApiService service_;
    httplib::Server http_;
    int port_ = -1;
    std::thread serving_;
};

// The front under test on a free loopback port, until it goes out of scope.
class ServedFront {
public:
    ServedFront(server::Store& store, int front, int clients) {
        const auto threads = static_cast<std::size_t>(clients) + 16;
        if (front == 1) {
            baseline_ = std::make_unique<ThreadedBaseline>(store, threads);
            port_ = baseline_->port();
            return;
        }
        server::ApiServer::Options options;
        options.port = 0;
        options.threads = threads;
        options.ratePerSecond = 0;
        // Every client comes from one address, and one reconnecting after its connection's
        // last request may arrive before the server has let go of the old connection.
        options.maxConnectionsPerAddress = 2 * static_cast<std::size_t>(clients);
        // The front alone, every answer made by the service as the baseline's are.
        if (front == 2) {
            options.answerCacheBytes = 0;
        }
        api_ = std::make_unique<server::ApiServer>(store, options);
        port_ = api_->bind();
        serving_ = std::thread([this] { api_->serve(); });
    }
    ~ServedFront() {
        if (api_) {
            api_->stop();
            serving_.join();
        }
    }
    int port() const { return port_; }

private:
    std::unique_ptr<server::ApiServer> api_;
    std::unique_ptr<ThreadedBaseline> baseline_;
    std::thread serving_;
    int port_ = -1;
};

void BM_ServerLoad(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int endpoint = static_cast<int>(state.range(1));
    const int clients = static_cast<int>(state.range(2));
    const int front = static_cast<int>(state.range(3));
    BenchStore store(kind, clients);
    if (!store.get()) {
        state.SkipWithError("no PostgreSQL cluster: set HEARTHWARD_BENCH_POSTGRES_URL");
        return;
    }
    fill(*store.get());

    auto* grouped = dynamic_cast<server::SqlStore*>(store.get());
    const bool syncBound = kind == 0 && endpoint == 1 && grouped;
    const double diskSyncs = syncBound ? diskSyncsPerSecond(store.directory()) : 0;
    const auto groupsBefore = grouped ? grouped->reportGroups() : server::GroupCommitter::Totals{};
    auto served = std::make_unique<ServedFront>(*store.get(), front, clients);
    const int port = served->port();

    std::vector<std::vector<float>> latencies(static_cast<std::size_t>(clients));
    std::atomic<long> errors{0};
    double elapsed = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::duration<double>(seconds());
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                latencies[c].reserve(200000);
                for (long request = 0; std::chrono::steady_clock::now() < end; ++request) {
                    const auto sent = std::chrono::steady_clock::now();
                    auto result = client.Get(target(endpoint, c, request).c_str());
                    const auto answered = std::chrono::steady_clock::now();
                    if (!result || result->status != 200) {
                        ++errors;
                    }
                    latencies[c].push_back(
                        std::chrono::duration<float, std::milli>(answered - sent).count());
                }
                client.stop();
            });
        }
        for (auto& client : threads) {
            client.join();
        }
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
    }
    served.reset();

    std::vector<float> all;
    for (const auto& perClient : latencies) {
        all.insert(all.end(), perClient.begin(), perClient.end());
    }
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) {
        return all.empty() ? 0.0 : all[static_cast<std::size_t>(q * (all.size() - 1))];
    };
    state.counters["requests_per_s"] = static_cast<double>(all.size()) / elapsed;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["errors"] = static_cast<double>(errors.load());
    if (syncBound) {
        const auto groupsAfter = grouped->reportGroups();
        const auto groups = static_cast<double>(groupsAfter.groups - groupsBefore.groups);
        const auto writes = static_cast<double>(groupsAfter.writes - groupsBefore.writes);
        state.counters["disk_syncs_per_s"] = diskSyncs;
        state.counters["groups_per_s"] = groups / elapsed;
        state.counters["mean_group"] = groups > 0 ? writes / groups : 0;
    }
    state.SetLabel(std::string(kStoreNames[kind]) + "/" + kEndpointNames[endpoint] + "/" +
                   kFrontNames[front]);
}

BENCHMARK(BM_ServerLoad)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {kClients}, {0}})
    ->Args({0, 1, 4 * kClients, 0})
    ->Args({0, 0, kClients, 1})
    ->Args({0, 0, kClients, 2})
    ->Args({0, 1, kClients, 1})
    ->ArgNames({"store", "endpoint", "clients", "front"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
