// Incremental downloads: a revision handed out as "requestTime" and sent back as "updatetime"
// brings exactly what changed since; a wave download is pinned to the revision its count
// answered, delivers each row once as of that revision, and leaves what an import changes
// meanwhile to the next download, which brings it.

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <map>
#include <set>

#include "server/ContentDigest.h"
#include "server/StoreSeeder.h"
#include "tests/server/ClientAnswers.h"
#include "tests/server/ClientRequests.h"
#include "tests/server/StoreTestBase.h"
#include "tests/server/TestContent.h"

namespace servertest {
namespace {

using server::ContentTable;

std::set<int> ids(const rapidjson::Value& list) {
    std::set<int> found;
    for (const auto& row : list.GetArray()) {
        found.insert(row["id"].GetInt());
    }
    return found;
}

class SyncTest : public StoreTestBase {
protected:
    std::string currentToken() {
        rapidjson::Document answer = getJson("/health");
        return answer["requestTime"].GetString();
    }

    // The game's wave download: the count, then pages from 1 until an empty one, each asked
    // for with the time stamp of the answer before it, rows upserted by id; `betweenPages` runs
    // after the given page.
    struct Download {
        std::map<int, std::string> rows;  // id -> the row as JSON text
        std::string requestTime;
        int totalCount = 0;
        int requests = 0;
        int rowsReceived = 0;
    };
    Download download(const std::string& since, int length, int interruptAfterPage = 0,
                      const std::function<void()>& betweenPages = {}) {
        Download result;
        rapidjson::Document count;
        EXPECT_TRUE(
            ClientAnswers::parsed(server_->get(ClientRequests::waves(1, since, true)), count));
        result.totalCount = count["totalcount"].GetInt();
        std::string stamp = count["requestTime"].GetString();
        for (int page = 1;; ++page) {
            rapidjson::Document answer;
            EXPECT_TRUE(ClientAnswers::parsed(
                server_->get(ClientRequests::waves(page, stamp, false, length)), answer));
            ++result.requests;
            stamp = answer["requestTime"].GetString();
            const auto& list = answer["tflevemonstelist"];
            if (!list.IsArray() || list.Empty()) {
                result.requestTime = stamp;
                return result;
            }
            for (const auto& row : list.GetArray()) {
                rapidjson::StringBuffer text;
                rapidjson::Writer<rapidjson::StringBuffer> writer(text);
                row.Accept(writer);
                result.rows[row["id"].GetInt()] = text.GetString();
                ++result.rowsReceived;
            }
            if (page == interruptAfterPage && betweenPages) {
                betweenPages();
            }
            if (page > 1000) {
                ADD_FAILURE() << "the download never ends";
                return result;
            }
        }
    }

    void freshStore() {
        server_.reset();
        store_.reset();
        database_ = std::make_unique<TestDatabase>(GetParam());
        store_ = database_->open();
        server::StoreSeeder::seedIfNew(*store_);
        server_ = std::make_unique<LoopbackServer>(*store_);
    }

    // The rows a fresh client would get now, by id.
    std::map<int, std::string> everything() { return download("", 500).rows; }
};

TEST_P(SyncTest, DeltaAfterAnImportCarriesExactlyTheChangedAndRemovedRows) {
    const std::string before = currentToken();
    server::ContentSet next = TestContent::shipped();
    TestContent::set(next, ContentTable::levels(), 3, "level_name", std::string("Renamed"));
    next.remove(ContentTable::towers(), 20);
    server::SqlRow monster = next.rows(ContentTable::monsters()).at(1);
    monster[0] = std::int64_t{11};
    next.put(ContentTable::monsters(), monster);
    TestContent::set(next, ContentTable::waves(), 5, "monster_num", std::int64_t{99});
    next.remove(ContentTable::waves(), 7);
    ASSERT_EQ(store_->importContent(next, {}).changedRows, 3u);

    rapidjson::Document delta;
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::baseData(before)), delta));
    EXPECT_EQ(ids(delta["tfpagelist"]), std::set<int>{});
    EXPECT_EQ(ids(delta["tflevellist"]), std::set<int>{3});
    EXPECT_STREQ(delta["tflevellist"][0]["levelName"].GetString(), "Renamed");
    EXPECT_EQ(ids(delta["tftowerlist"]), std::set<int>{20});
    EXPECT_EQ(delta["tftowerlist"][0]["status"].GetInt(), 0);
    EXPECT_EQ(ids(delta["tfmonsterlist"]), std::set<int>{11});
    const std::string after = delta["requestTime"].GetString();
    EXPECT_NE(after, before);

    rapidjson::Document count;
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::waves(1, before, true)), count));
    EXPECT_EQ(count["totalcount"].GetInt(), 2);
    Download waves = download(before, 500);
    ASSERT_EQ(waves.rows.size(), 2u);
    EXPECT_NE(waves.rows[5].find("\"monsterNum\":99"), std::string::npos);
    EXPECT_NE(waves.rows[7].find("\"status\":0"), std::string::npos);
    EXPECT_EQ(waves.requestTime, after);

    // Nothing is new after the revision the delta handed out, and nothing was left behind.
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::baseData(after)), delta));
    for (const char* list : {"tfpagelist", "tflevellist", "tftowerlist", "tfmonsterlist"}) {
        EXPECT_EQ(delta[list].Size(), 0u) << list;
    }
    EXPECT_EQ(download(after, 500).rows.size(), 0u);
}

TEST_P(SyncTest, AnImportThatChangesNothingKeepsTheRevision) {
    const std::string before = currentToken();
    const server::ImportResult again = store_->importContent(TestContent::shipped(), {});
    EXPECT_EQ(again.changedRows + again.removedRows, 0u);
    EXPECT_EQ(currentToken(), before);
    // Removing a row twice is one change.
    server::ContentSet fewer = TestContent::shipped();
    fewer.remove(ContentTable::pages(), 1);
    EXPECT_EQ(store_->importContent(fewer, {}).removedRows, 1u);
    EXPECT_EQ(store_->importContent(fewer, {}).removedRows, 0u);
}

// An import lands during a download: after its first page, or after its last, partly filled
// page (the empty page that ends it still to come). Either way the download ends with exactly
// the rows its count promised, each once, as they were when it was counted; the next one brings
// what the import changed, and then nothing is left.
TEST_P(SyncTest, ADownloadKeepsToItsCountAndAnImportDuringItComesWithTheNext) {
    for (const int interruptAfter : {1, 3}) {
        SCOPED_TRACE("import after page " + std::to_string(interruptAfter));
        freshStore();
        const std::string seeded = currentToken();
        server::ContentSet first = TestContent::shipped();
        TestContent::addWaves(first, 1000, 1200);
        store_->importContent(first, {});
        const std::map<int, std::string> asCounted = everything();

        server::ContentSet second = first;
        // A row the client already has, one it has not reached yet, one removed ahead of it,
        // and a new one.
        TestContent::set(second, ContentTable::waves(), 1000, "monster_num", std::int64_t{41});
        TestContent::set(second, ContentTable::waves(), 1900, "monster_num", std::int64_t{42});
        second.remove(ContentTable::waves(), 2100);
        TestContent::addWaves(second, 5000, 1);

        Download pinned =
            download(seeded, 500, interruptAfter, [&] { store_->importContent(second, {}); });
        EXPECT_EQ(pinned.totalCount, 1200);
        EXPECT_EQ(pinned.rowsReceived, 1200) << "a row came twice or not at all";
        ASSERT_EQ(pinned.rows.size(), 1200u);
        for (const auto& [id, row] : pinned.rows) {
            EXPECT_EQ(row, asCounted.at(id)) << "row " << id << " is not as it was counted";
        }

        Download next = download(pinned.requestTime, 500);
        EXPECT_EQ(next.totalCount, 4);
        ASSERT_EQ(next.rows.size(), 4u);
        const std::map<int, std::string> now = everything();
        for (const int id : {1000, 1900, 2100, 5000}) {
            EXPECT_EQ(next.rows[id], now.at(id)) << "row " << id;
        }
        EXPECT_NE(next.rows[2100].find("\"status\":0"), std::string::npos);
        EXPECT_EQ(download(next.requestTime, 500).totalCount, 0);
    }
}

// Repeated imports change every added row again; a fresh installation still downloads each
// row once, at its newest value, and the count says exactly that.
TEST_P(SyncTest, AFreshClientGetsEachRowOnceHoweverOftenItChanged) {
    server::ContentSet content = TestContent::shipped();
    TestContent::addWaves(content, 1000, 700);
    for (std::int64_t round = 1; round <= 5; ++round) {
        for (std::int64_t id = 1000; id < 1700; ++id) {
            TestContent::set(content, ContentTable::waves(), id, "monster_num", round);
        }
        ASSERT_EQ(store_->importContent(content, {}).changedRows, 700u);
    }
    const std::size_t distinct = content.rows(ContentTable::waves()).size();
    Download fresh = download("", 500);
    EXPECT_EQ(static_cast<std::size_t>(fresh.totalCount), distinct);
    EXPECT_EQ(static_cast<std::size_t>(fresh.rowsReceived), distinct);
    EXPECT_NE(fresh.rows.at(1300).find("\"monsterNum\":5"), std::string::npos);
}

TEST_P(SyncTest, WavePagesCoverEveryRowOnceAtEachPageSize) {
    server::ContentSet content = TestContent::shipped();
    TestContent::addWaves(content, 1000, 1000);
    store_->importContent(content, {});
    const std::size_t total = content.rows(ContentTable::waves()).size();

    struct Case {
        int asked;
        std::size_t served;
    };
    for (const Case& c : {Case{1, 1}, Case{500, 500}, Case{10000, 500}, Case{2000000000, 500}}) {
        rapidjson::Document page;
        ASSERT_TRUE(ClientAnswers::parsed(
            server_->get(ClientRequests::waves(1, "", false, c.asked)), page));
        EXPECT_EQ(page["tflevemonstelist"].Size(), c.served) << c.asked;
        if (c.asked == 1) {
            continue;  // 1153 requests add nothing the larger sizes do not show
        }
        Download all = download("", c.asked);
        EXPECT_EQ(all.rows.size(), total) << c.asked;
        EXPECT_EQ(static_cast<std::size_t>(all.rowsReceived), total) << c.asked;
        EXPECT_EQ(all.requests, static_cast<int>((total + c.served - 1) / c.served) + 1);
    }
    // Size 1 walks the same order: page 7 is the seventh row of a full download.
    rapidjson::Document seventh;
    ASSERT_TRUE(
        ClientAnswers::parsed(server_->get(ClientRequests::waves(7, "", false, 1)), seventh));
    EXPECT_EQ(seventh["tflevemonstelist"][0]["id"].GetInt(), 7);
}

TEST_P(SyncTest, TimeStampsFromElsewhereStartOverAndGarbageIsRefused) {
    rapidjson::Document all;
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::baseData("")), all));
    const std::size_t levels = all["tflevellist"].Size();
    ASSERT_GT(levels, 0u);

    // Another store's token, and one from a revision this store never reached (a restored
    // copy): both read as "everything".
    for (const std::string& token :
         {std::string("00000000aaaaaaaa-1"), store_->storeId() + "-999999"}) {
        rapidjson::Document answer;
        ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::baseData(token)), answer));
        EXPECT_EQ(answer["tflevellist"].Size(), levels) << token;
    }
    for (const std::string& garbage : {std::string("2015-01-01 10:00:00"), std::string("abc-"),
                                       std::string("-5"), store_->storeId() + "--1"}) {
        auto result = server_->get(ClientRequests::baseData(garbage));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << garbage;
    }
}

// A new installation names the content it shipped with instead of a time stamp: a store holding
// exactly that content sends it nothing; once the store's content differs, it sends everything.
TEST_P(SyncTest, TheShippedContentsNameIsUpToDateWhileTheStoreHoldsExactlyIt) {
    const std::string shipped = server::ContentDigest::tokenOf(TestContent::shipped());
    const auto baseRows = [&] {
        rapidjson::Document delta;
        EXPECT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::baseData(shipped)), delta));
        std::size_t rows = 0;
        for (const char* list : {"tfpagelist", "tflevellist", "tftowerlist", "tfmonsterlist"}) {
            rows += delta[list].Size();
        }
        return rows;
    };
    EXPECT_EQ(baseRows(), 0u);
    EXPECT_EQ(download(shipped, 500).totalCount, 0);

    server::ContentSet next = TestContent::shipped();
    TestContent::set(next, ContentTable::levels(), 3, "level_name", std::string("Renamed"));
    ASSERT_EQ(store_->importContent(next, {}).changedRows, 1u);
    EXPECT_GT(baseRows(), 0u);
    const Download all = download(shipped, 500);
    EXPECT_EQ(static_cast<std::size_t>(all.totalCount),
              TestContent::shipped().rows(ContentTable::waves()).size());

    // Back to exactly the shipped content (the changed level as it was): up to date again.
    ASSERT_EQ(store_->importContent(TestContent::shipped(), {}).changedRows, 1u);
    EXPECT_EQ(baseRows(), 0u);
    EXPECT_EQ(download(shipped, 500).totalCount, 0);
}

HEARTHWARD_BOTH_STORES(SyncTest);

}  // namespace
}  // namespace servertest
