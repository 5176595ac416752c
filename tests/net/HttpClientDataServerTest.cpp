#include <gtest/gtest.h>

#include <string>

#include "net/HttpClientData.h"
#include "net/ServerReports.h"
#include "net/WebServerReports.h"
#include "storage/DBDataAccess.h"
#include "storage/UserDefaultUtil.h"
#include "tests/net/ApiTestServer.h"
#include "tests/net/NetFixture.h"
#include "util/TolvaCommentUtil.h"

namespace net_test {
namespace {

using Outcome = HttpClientData::WaveDownloadOutcome;

constexpr std::int64_t kFirstNewWave = 500000;
constexpr int kNewWaves = 1200;
constexpr int kChangedCount = 77;

class HttpClientDataServerTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        useRealHttp();
        server_.importMoreWaves(kFirstNewWave, kNewWaves, kChangedCount);
    }
    void TearDown() override {
        ServerReports::setInstance(nullptr);
        NetFixture::TearDown();
    }

    // What the launch and the main menu ask, in their order: the launch's three requests, the
    // version check, the wave count and, when it is above 0, the download. Returns the count.
    int runUpdateRound(HttpClientData& web) {
        delegate_.calls.clear();
        web.initData();
        web.requestData(HttpClientData::kTagVersion);
        EXPECT_TRUE(waitForTag(HttpClientData::kTagVersion));
        web.requestData(HttpClientData::kTagTFLevelMonsterCount);
        EXPECT_TRUE(waitForTag(HttpClientData::kTagTFLevelMonsterCount));
        const int count = delegate_.calls.back().value;
        if (count > 0) {
            web.requestTFlevelmonsterData();
            EXPECT_TRUE(web.isWaveDownloadRunning());
            EXPECT_TRUE(waitForTag(HttpClientData::kTagTFLevelMonster));
        }
        return count;
    }

    ApiTestServer server_;
};

TEST_F(HttpClientDataServerTest, ALaunchDownloadsEverythingNewAndTheNextAsksForNothing) {
    HttpClientData& web = client(server_.url());
    const std::string wavesBefore = scalar("select count(*) from t_tf_level_monster");
    ASSERT_EQ(UserDefaultUtil::getTFBaseDataRequestTime(), "");

    const int pending = runUpdateRound(web);

    // The player report, base data and version configuration.
    EXPECT_TRUE(server_.store().player("net-test-install").has_value());
    const std::string baseStamp = UserDefaultUtil::getTFBaseDataRequestTime();
    EXPECT_FALSE(baseStamp.empty());
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForStr("appshare_url", "none"), HEARTHWARD_WEB_URL);
    EXPECT_FALSE(DBDataAccess::getInstance()->getLevelList(1).empty());
    // Every shipped wave row and the new ones, the changed one once, at its new value: several
    // pages of 500.
    const int shippedWaves = std::stoi(wavesBefore);
    EXPECT_EQ(pending, shippedWaves + kNewWaves);
    EXPECT_GE(web.getWavePageNumber(), 4);
    EXPECT_EQ(web.getWaveDownloadOutcome(), Outcome::Finished);
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster"),
              std::to_string(shippedWaves + kNewWaves));
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster where id >= " +
                     std::to_string(kFirstNewWave)),
              std::to_string(kNewWaves));
    EXPECT_EQ(scalar("select monster_num from t_tf_level_monster order by id limit 1"),
              std::to_string(kChangedCount));
    EXPECT_EQ(DBDataAccess::getInstance()->getLevelMonsterList(1, 1).size(),
              static_cast<std::size_t>(std::stoi(scalar(
                  "select count(*) from t_tf_level_monster where page_id=1 and level_num=1"))));
    const std::string waveStamp = UserDefaultUtil::getTFLevelMonterRequestTime();
    EXPECT_FALSE(waveStamp.empty());
    EXPECT_EQ(integrity(), "ok");
    EXPECT_FALSE(DBDataAccess::getInstance()->isBatchLevelMonsterOpen());

    // The next launch: nothing newer, so no download and no stamp moves.
    const std::string before = contents();
    EXPECT_EQ(runUpdateRound(web), 0);
    EXPECT_EQ(delegate_.count(HttpClientData::kTagTFLevelMonster), 0);
    // The launch's requests are queued before the count, so their answers are in.
    EXPECT_EQ(UserDefaultUtil::getTFBaseDataRequestTime(), baseStamp);
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), waveStamp);
    EXPECT_EQ(contents(), before);
}

// The game against a server that holds exactly the content the game shipped with.
class ShippedContentServerTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        useRealHttp();
    }
    ApiTestServer server_;
};

// A first launch against that server asks for nothing new: no wave count above 0, and nothing
// in game.db changes.
TEST_F(ShippedContentServerTest, AFirstLaunchDownloadsNothingItAlreadyHas) {
    HttpClientData& web = client(server_.url());
    const std::string before = contents();
    web.initData();
    web.requestData(HttpClientData::kTagVersion);
    ASSERT_TRUE(waitForTag(HttpClientData::kTagVersion));
    web.requestData(HttpClientData::kTagTFLevelMonsterCount);
    ASSERT_TRUE(waitForTag(HttpClientData::kTagTFLevelMonsterCount));
    EXPECT_EQ(delegate_.calls.back().value, 0) << "the shipped wave rows were offered again";
    EXPECT_EQ(contents(), before);
    EXPECT_FALSE(DBDataAccess::getInstance()->getShippedContentToken().empty());
}

TEST_F(HttpClientDataServerTest,
       ALeaderboardReportAfterAWonLevelReachesTheServerAndTheListComesBack) {
    UserDefaultUtil::setUserNicename("Net Tester ü");
    UserDefaultUtil::setUserGemStone(42);
    HttpClientData& web = client(server_.url());
    ServerReports::setInstance(std::make_unique<WebServerReports>());
    // What the HUD sends when winning level 3 opens level 4 of the first page.
    ServerReports::getInstance().saveUserTop("&gamemodecat=1&gamepointcat=4&category=1" +
                                             std::string("&categoryname=") +
                                             TolvaCommentUtil::UrlEncode("grass"));
    // The list is asked for after the report: the queue keeps their order.
    web.requestData(HttpClientData::kTagGetMobileUserTop,
                    "&gamemode=1&category=1&categoryname=grass&gamepoint=4");
    ASSERT_TRUE(stepUntil([&] { return !delegate_.boards.empty(); }));

    const server::LeaderboardPage board =
        server_.store().leaderboard(1, "net-test-install", 0, 100);
    ASSERT_EQ(board.entries.size(), 1u);
    const UserTopList& list = delegate_.boards.front();
    ASSERT_EQ(list.userlist.size(), 1u);
    EXPECT_EQ(list.userlist[0].niceName, "Net Tester ü");
    EXPECT_EQ(list.userlist[0].gamePoint, 4);
    EXPECT_EQ(list.userlist[0].goldCoin, 42);
    EXPECT_EQ(list.usertop, 1);
}

TEST_F(HttpClientDataServerTest, LeavingTheMenuMidDownloadKeepsNothingAndALaterDownloadGetsAll) {
    HttpClientData& web = client(server_.url());
    web.requestData(HttpClientData::kTagTFLevelMonsterCount);
    ASSERT_TRUE(waitForTag(HttpClientData::kTagTFLevelMonsterCount));
    const std::string before = contents();

    web.requestTFlevelmonsterData();
    ASSERT_TRUE(stepUntil([&] { return web.getWavePageNumber() >= 2; }));
    web.cancelWaveDownload();
    EXPECT_FALSE(web.isWaveDownloadRunning());
    EXPECT_FALSE(DBDataAccess::getInstance()->isBatchLevelMonsterOpen());
    // The page already asked for arrives and is dropped; nobody is told.
    harness_.advance(1.0);
    for (int frame = 0; frame < 30; ++frame) {
        harness_.step();
    }
    EXPECT_EQ(delegate_.count(HttpClientData::kTagTFLevelMonster), 0);
    EXPECT_EQ(web.getWaveDownloadOutcome(), Outcome::Cancelled);
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "");

    web.requestTFlevelmonsterData();
    ASSERT_TRUE(waitForTag(HttpClientData::kTagTFLevelMonster));
    EXPECT_EQ(web.getWaveDownloadOutcome(), Outcome::Finished);
    EXPECT_FALSE(UserDefaultUtil::getTFLevelMonterRequestTime().empty());
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster where id >= " +
                     std::to_string(kFirstNewWave)),
              std::to_string(kNewWaves));
}

}  // namespace
}  // namespace net_test
