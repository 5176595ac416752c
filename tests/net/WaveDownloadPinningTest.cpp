/*
 * Runs the real client against a server whose store lets a test import rows between two pages of a
 * download. The fixture loads the bundled content plus a block of new waves; the test then repeats
 * the round of count and download and looks at the client's own database. Rows that come too late
 * for one round must be announced and delivered by the next, and after that the count must be 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/HttpClientData.h"
#include "server/ContentLoader.h"
#include "server/ContentSet.h"
#include "storage/UserDefaultUtil.h"
#include "tests/net/ApiTestServer.h"
#include "tests/net/NetFixture.h"
#include "tests/net/PageHookStore.h"
#include "tests/server/TestContent.h"
#include "tests/server/TestDatabase.h"

namespace net_test {
namespace {

// The blocks start far apart so that SQL can tell them apart by id alone: from 600000 on there are
// only late rows.
constexpr std::int64_t kFirstNewWave = 500000;
constexpr int kNewWaves = 1200;
constexpr std::int64_t kFirstLateWave = 600000;
constexpr int kLateWaves = 10;

// The real client against the real server, on either store: an import that lands while a
// download runs never costs the client a row.
class WaveDownloadPinningTest : public NetFixture,
                                public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        // Skips before anything is built. TearDown still runs then, where resetting the empty
        // pointers does nothing.
        if (!servertest::TestDatabase::available(GetParam())) {
            GTEST_SKIP() << "no PostgreSQL test cluster (HEARTHWARD_TEST_POSTGRES_URL)";
        }
        NetFixture::SetUp();
        useRealHttp();
        database_ = std::make_unique<servertest::TestDatabase>(GetParam());
        auto hooked = std::make_unique<PageHookStore>(database_->open(8));
        // The server takes ownership of the store, so this raw pointer is valid only until server_
        // is reset.
        store_ = hooked.get();
        server_ = std::make_unique<ApiTestServer>(std::move(hooked));
        content_ = server::ContentLoader::bundled();
        // content_ is kept, so that a later import can send the same set with more waves added.
        servertest::TestContent::addWaves(content_, kFirstNewWave, kNewWaves);
        store_->importContent(content_, {});
    }
    void TearDown() override {
        // The server goes first because it owns the store that was opened on this database.
        server_.reset();
        database_.reset();
        NetFixture::TearDown();
    }

    // The main menu's round: the count, then, when it is above 0, the download. The count.
    int countAndDownload(HttpClientData& web) {
        // Without this the wait below would be met at once by the tag of an earlier round, and the
        // count read would be the old one.
        delegate_.calls.clear();
        web.requestData(HttpClientData::kTagTFLevelMonsterCount);
        EXPECT_TRUE(waitForTag(HttpClientData::kTagTFLevelMonsterCount));
        const int count = delegate_.calls.back().value;
        if (count > 0) {
            web.requestTFlevelmonsterData();
            EXPECT_TRUE(waitForTag(HttpClientData::kTagTFLevelMonster));
            EXPECT_EQ(web.getWaveDownloadOutcome(), HttpClientData::WaveDownloadOutcome::Finished);
        }
        return count;
    }

    std::unique_ptr<servertest::TestDatabase> database_;
    PageHookStore* store_ = nullptr;
    std::unique_ptr<ApiTestServer> server_;
    server::ContentSet content_;
};

// The download's pages are 500, 500, 353 rows and an empty one. The import lands after the
// last, partly filled page was read and before the empty page that ends the download.
TEST_P(WaveDownloadPinningTest, RowsImportedAfterTheLastPageArriveWithTheNextDownload) {
    HttpClientData& web = client(server_->url());
    const std::string late = " where id >= " + std::to_string(kFirstLateWave);
    store_->beforeWavePage([this](int page) {
        // The first three pages hold 500 + 500 + 353 = 1353 rows, so the fourth is the empty one.
        // Page numbers run on into the next download, so the import happens once.
        if (page == 4) {
            servertest::TestContent::addWaves(content_, kFirstLateWave, kLateWaves);
            store_->inner().importContent(content_, {});
        }
    });

    const int first = countAndDownload(web);
    // Confirms that the import really fell before the closing page; with other page sizes or
    // content the hook would fire elsewhere.
    EXPECT_EQ(web.getWavePageNumber(), 4);
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster where id >= " +
                     std::to_string(kFirstNewWave)),
              std::to_string(kNewWaves));
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster" + late), "0");
    EXPECT_GT(first, kNewWaves);

    // Exactly ten: fewer would mean lost rows, more would mean that rows already delivered are
    // announced again.
    EXPECT_EQ(countAndDownload(web), kLateWaves) << "the late rows were skipped for good";
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster" + late), std::to_string(kLateWaves));
    EXPECT_EQ(countAndDownload(web), 0);
    EXPECT_FALSE(UserDefaultUtil::getTFLevelMonterRequestTime().empty());
}

std::string engineName(const ::testing::TestParamInfo<std::string>& engine) {
    return engine.param;
}

INSTANTIATE_TEST_SUITE_P(Stores, WaveDownloadPinningTest, ::testing::Values("sqlite", "postgresql"),
                         engineName);

}  // namespace
}  // namespace net_test
