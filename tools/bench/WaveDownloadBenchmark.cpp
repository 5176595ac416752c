// The wave download end to end: 50,000 rows in 100 pages of 500 from the game's own server on
// loopback into game.db through the web client, against the same rows written by one prepared
// statement in one transaction, the most any download could hope for. Both run on a fresh copy
// of the shipped game.db; the ratio of their times is the download's overhead, which the download
// also reports ("ratio") against the statement run right after each download. The pages alone,
// fetched one after another without being read, show the server's share.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "engine/base/Director.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/HttpClient.h"
#include "engine/testing/Harness.h"
#include "net/HttpClientData.h"
#include "net/HttpClientDataDelegate.h"
#include "server/ApiServer.h"
#include "server/ContentLoader.h"
#include "server/StoreLocation.h"
#include "server/StoreSeeder.h"
#include "storage/ContentTables.h"
#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/RecordColumns.h"
#include "storage/UserDefaultUtil.h"

namespace {

// With 500 rows to a page this makes 50000 / 500 = 100 full pages. The same number is what
// downloadedRows() must return for a run to count.
constexpr int kRows = 50000;
// Generated rows get the ids 1000000 to 1049999. downloadedRows() counts from this id up, so ids
// of shipped waves have to stay below it.
constexpr std::int64_t kFirstId = 1000000;

class DownloadEnd : public HttpClientDataDelegate {
public:
    void dataRequestCompleted(std::string tag) override {
        ended = ended || tag == "tflevelmonster";
    }
    void dataRequestCompleted(std::string tag, int) override {
        counted = counted || tag == "tflevelmonster_count";
    }
    bool counted = false;
    bool ended = false;
};

// The value of the answer's "requestTime": a token that needs no escaping.
std::string requestTimeOf(const std::string& body) {
    constexpr std::string_view kMember = "\"requestTime\":\"";
    const std::size_t begin = body.find(kMember);
    if (begin == std::string::npos) {
        return {};
    }
    const std::size_t value = begin + kMember.size();
    const std::size_t end = body.find('"', value);
    return end == std::string::npos ? std::string() : body.substr(value, end - value);
}

// A server whose store holds the shipped content and then 50,000 more wave rows, with the time
// stamp a client holds when only those are new.
class WaveServer {
public:
    // `cacheAnswers`: whether the server keeps finished answers, so that a download after the
    // first is served its pages without making them again.
    explicit WaveServer(bool cacheAnswers) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hw-bench-waves-XXXXXX").string();
        directory_ = ::mkdtemp(pattern.data()) ? pattern : "";
        store_ = server::StoreLocation(directory_ + "/server.db").open(8, false);
        server::StoreSeeder::seedIfNew(*store_);
        server::ApiServer::Options options;
        options.port = 0;
        options.threads = 8;
        options.ratePerSecond = 0;
        if (!cacheAnswers) {
            options.answerCacheBytes = 0;
        }
        api_ = std::make_unique<server::ApiServer>(*store_, options);
        port_ = api_->bind();
        thread_ = std::thread([this] { api_->serve(); });
        stamp_ = currentStamp();
        server::ContentSet content = server::ContentLoader::bundled();
        const auto& waves = server::ContentTable::waves();
        server::SqlRow row = content.rows(waves).begin()->second;
        for (int i = 0; i < kRows; ++i) {
            row[0] = kFirstId + i;
            content.put(waves, row);
        }
        store_->importContent(content, {});
    }
    ~WaveServer() {
        api_->stop();
        thread_.join();
        api_.reset();
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The token the count hands out for the stamp: the start of a download pinned to it.
    std::string pinnedCursor() {
        httplib::Client client("127.0.0.1", port_);
        auto answer = client.Get(
            "/tflevelmonster/?name=fendlyn&app=1310&vernum=1.0.0&lenght=500&page=1&updatetime=" +
            stamp_ + "&onlygetcount=1&type=2&language=en");
        return answer && answer->status == 200 ? requestTimeOf(answer->body) : "";
    }
    const std::string& stamp() const { return stamp_; }

private:
    std::string currentStamp() {
        httplib::Client client("127.0.0.1", port_);
        auto answer = client.Get("/health");
        rapidjson::Document document;
        if (answer && answer->status == 200) {
            document.Parse(answer->body.c_str());
        }
        return document.IsObject() && document.HasMember("requestTime")
                   ? document["requestTime"].GetString()
                   : "";
    }

    std::string directory_;
    std::unique_ptr<server::Store> store_;
    std::unique_ptr<server::ApiServer> api_;
    int port_ = -1;
    std::thread thread_;
    std::string stamp_;
};

// Puts the shipped database over the one the previous iteration filled, so every run inserts into
// the same starting state. From the second iteration on the target exists, hence
// overwrite_existing.
void freshGameDb(engine::testing::Harness& harness) {
    std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db", harness.writableDir() + "game.db",
                               std::filesystem::copy_options::overwrite_existing);
}

int downloadedRows() {
    return DBUtil::getInstance()->searchDataCount(
        "select count(*) from t_tf_level_monster where id >= " + std::to_string(kFirstId));
}

// The server's share: the same 101 requests by a plain HTTP client on one connection, which
// reads of each page only the token the next one is asked with.
void BM_WavePagesFetchedOnly(benchmark::State& state) {
    WaveServer server(false);
    httplib::Client client(server.url());
    const std::string query = "/tflevelmonster/?name=fendlyn&app=1310&vernum=1.0.0&lenght=500";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::string cursor = server.pinnedCursor();
        for (int page = 1; page <= kRows / 500 + 1; ++page) {
            auto answer =
                client.Get(query + "&page=" + std::to_string(page) + "&updatetime=" + cursor +
                           "&onlygetcount=0&type=2&language=en");
            if (!answer || answer->status != 200) {
                state.SkipWithError("a page failed");
                return;
            }
            cursor = requestTimeOf(answer->body);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// Stores the rows by one prepared statement in one transaction into a fresh game.db; the seconds
// it took.
double preparedInsertSeconds(engine::testing::Harness& harness, const std::string& columns) {
    freshGameDb(harness);
    const std::string path = harness.writableDir() + "game.db";
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "begin transaction", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       ("insert or replace into t_tf_level_monster (" + columns +
                        ") values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                           .c_str(),
                       -1, &insert, nullptr);
    for (int i = 0; i < kRows; ++i) {
        sqlite3_bind_int64(insert, 1, kFirstId + i);
        for (int column = 2; column <= 15; ++column) {
            sqlite3_bind_int(insert, column, column);
        }
        sqlite3_bind_text(insert, 16, "1", 1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 17, "", 0, SQLITE_STATIC);
        sqlite3_bind_int(insert, 18, 1);
        sqlite3_bind_double(insert, 19, 1.0);
        sqlite3_bind_double(insert, 20, 1.0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string waveColumns() {
    return RecordColumns<LevelMonster>(ContentTables::waves()).nameList();
}

void BM_WaveRowsByOnePreparedStatement(benchmark::State& state) {
    engine::testing::Harness harness;
    const std::string columns = waveColumns();
    for (auto _ : state) {
        state.SetIterationTime(preparedInsertSeconds(harness, columns));
        if (downloadedRows() != kRows) {
            state.SkipWithError("the rows were not all written");
            break;
        }
    }
    state.counters["rows"] = kRows;
}

// Argument 0: every page is made afresh, as for the first client after an import; 1: the
// server's answer cache on, as for later clients.
void BM_WaveDownloadFromServer(benchmark::State& state) {
    WaveServer server(state.range(0) != 0);
    engine::testing::Harness harness;
    std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db", harness.resourceRoot() + "game.db");
    DBUtil::getInstance()->initDB();
    UserDefaultUtil::init();
    engine::HttpClient::setInstance(std::make_unique<engine::CurlHttpClient>(
        engine::Director::getInstance().getMainThreadQueue()));
    const std::string columns = waveColumns();
    double preparedSeconds = 0;
    double ratios = 0;
    for (auto _ : state) {
        freshGameDb(harness);
        UserDefaultUtil::setTFLevelMonterRequestTime(server.stamp());
        HttpClientData::destoryInstance();
        HttpClientData& web = *HttpClientData::getInstance();
        web.setApiBaseUrl(server.url());
        DownloadEnd end;
        web.setDelegate(&end);

        // The main menu counts first, which pins the download; then the player agrees.
        web.requestData(HttpClientData::kTagTFLevelMonsterCount);
        while (!end.counted) {
            harness.step();
        }
        const auto start = std::chrono::steady_clock::now();
        web.requestTFlevelmonsterData();
        const auto deadline = start + std::chrono::seconds(120);
        while (!end.ended && std::chrono::steady_clock::now() < deadline) {
            harness.step();
        }
        const double downloadSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(downloadSeconds);

        if (web.getWaveDownloadOutcome() != HttpClientData::WaveDownloadOutcome::Finished ||
            downloadedRows() != kRows) {
            state.SkipWithError("the download did not bring every row");
            break;
        }
        state.counters["pages"] = web.getWavePageNumber();
        web.setDelegate(nullptr);
        // The limit, measured beside each download, so that both see the same load.
        const double prepared = preparedInsertSeconds(harness, columns);
        preparedSeconds += prepared;
        ratios += downloadSeconds / prepared;
    }
    HttpClientData::destoryInstance();
    engine::HttpClient::setInstance(nullptr);
    state.counters["rows"] = kRows;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["prepared_ms"] = iterations > 0 ? 1000 * preparedSeconds / iterations : 0;
    state.counters["ratio"] = iterations > 0 ? ratios / iterations : 0;
}

}  // namespace

BENCHMARK(BM_WaveDownloadFromServer)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_WavePagesFetchedOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WaveRowsByOnePreparedStatement)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
