/*
 * Gives HttpClientData answers that are malformed, huge, endless, slow or cut off, and checks that
 * the game keeps its data and can still be played. Each row of kCases scripts a server, and one
 * parameterized test sends it the version, count and wave requests, then compares the database and
 * the time stamps with their state before. A second group sends well-formed answers whose texts
 * hold SQL, zero bytes, unsuitable addresses or too many characters, and checks what gets stored.
 * Requests finish asynchronously, so a test waits for the tag of one before it goes on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "net/HttpClientData.h"
#include "storage/DBDataAccess.h"
#include "storage/UserDefaultUtil.h"
#include "tests/net/NetFixture.h"
#include "tests/net/ScriptedHttpServer.h"

namespace net_test {
namespace {

using Outcome = HttpClientData::WaveDownloadOutcome;
using Reply = ScriptedHttpServer::Reply;
using Way = ScriptedHttpServer::Way;

// An answer every endpoint would act on, were it taken: new app items, a changed page, a new
// wave row on every page and new time stamps.
const std::string kWouldChangeEverything =
    R"({"itemlist":[{"id":5,"name":"taken","platform":"weburl","screenStatus":1}],)"
    R"("tfpagelist":[{"id":1,"pageName":"taken"}],"tflevemonstelist":[{"id":999999}],)"
    R"("versions":[{"appShareUrl":"https://taken.example/"}],"requestTime":"moved"})";

// A depth of 3 gives "[[[]]]". The brackets always match, so the text is valid JSON and only its
// depth can be the reason to refuse it.
std::string deeplyNested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

bool isCount(const std::string& target) {
    return target.find("onlygetcount=1") != std::string::npos;
}

// The count request goes to the same path as the pages and differs only by its parameter, so it
// has to be excluded here.
bool isWavePage(const std::string& target) {
    return target.find("/tflevelmonster/") != std::string::npos && !isCount(target);
}

struct HostileCase {
    const char* name;
    std::function<Reply(const std::string& target)> script;
    // Whether the main menu's count comes before the download (it bounds the pages).
    bool askCount = false;
};

const HostileCase kCases[] = {
    {"NotJson",
     [](const std::string&) {
         return Reply{200, "<html>oops</html>"};
     }},
    {"WrongTypes",
     [](const std::string&) {
         // Valid JSON whose keys are the expected ones but hold the wrong types, such as an
         // object, a number or null where a list belongs.
         return Reply{200, R"({"itemlist":{"id":1},"versions":{"id":1},"versionconfig":[1],)"
                           R"("tfpagelist":"p","tflevellist":7,"tftowerlist":{"id":1},)"
                           R"("tfmonsterlist":null,"tflevemonstelist":{"id":1},)"
                           R"("totalcount":"5","requestTime":5})"};
     }},
    {"ArrayForObject",
     [](const std::string&) {
         // The content would be acceptable by itself; only the array around it makes the answer
         // wrong.
         return Reply{200, "[" + kWouldChangeEverything + "]"};
     }},
    {"HundredMegabyteBody",
     [](const std::string&) {
         // Blocks of 64 KB up to 100 MB make 1600 blocks. Spaces are legal before a JSON value, so
         // no syntax error ends the reading early and a limit has to.
         return Reply{200, std::string(64 * 1024, ' '), Way::Streamed, 100u * 1024 * 1024};
     }},
    {"NestedHundredThousandDeep",
     [](const std::string&) {
         const std::string deep = deeplyNested(100000);
         return Reply{200, R"({"itemlist":)" + deep + R"(,"versions":)" + deep +
                               R"(,"tfpagelist":)" + deep + R"(,"tflevemonstelist":)" + deep + "}"};
     }},
    {"PagesThatNeverEnd",
     [](const std::string& target) {
         // A download ends with an empty page, and this server never sends one. It repeats the
         // same row, so the client's own limit on pages has to stop it.
         return isWavePage(target)
                    ? Reply{200, R"({"tflevemonstelist":[{"id":999999}],"requestTime":"moved"})"}
                    : Reply{200, "{}"};
     }},
    {"PagesThatNeverEndPastTheCount",
     [](const std::string& target) {
         if (isCount(target)) {
             // Here the client learns of 1000 rows first, and the pages go on beyond what that
             // number calls for.
             return Reply{200, R"({"totalcount":1000})"};
         }
         return isWavePage(target)
                    ? Reply{200, R"({"tflevemonstelist":[{"id":999999}],"requestTime":"moved"})"}
                    : Reply{200, "{}"};
     },
     true},
    {"SlowTrickle",
     [](const std::string&) {
         // The body is complete and valid but arrives in small pieces, so the limit on total time
         // has to end it even though data keeps coming.
         return Reply{200, kWouldChangeEverything, Way::Trickle};
     }},
    {"Hang",
     [](const std::string&) {
         return Reply{200, "", Way::Hang};
     }},
    {"ServerError",
     [](const std::string&) {
         // The body would be accepted with status 200, so this fails if the status is not looked
         // at first.
         return Reply{500, kWouldChangeEverything};
     }},
    {"ResetMidBody",
     [](const std::string&) {
         // The connection breaks within the body, and the part that did arrive must not be used.
         return Reply{200, kWouldChangeEverything, Way::ResetMidBody};
     }},
};

class HostileServerTest : public NetFixture, public ::testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // One second each keeps the rows that hang or trickle short. The limits are set before the
        // test creates its client.
        engine::CurlHttpClient::Limits limits;
        limits.connectTimeout = std::chrono::milliseconds(1000);
        limits.totalTimeout = std::chrono::milliseconds(1000);
        useRealHttp(limits);
        // Known values, different from the "moved" that the scripted answers carry, so that a time
        // stamp taken from the server is noticed.
        UserDefaultUtil::setTFBaseDataRequestTime("base-before");
        UserDefaultUtil::setTFLevelMonterRequestTime("wave-before");
    }
};

TEST_P(HostileServerTest, TheGameGoesOnAndKeepsWhatItHad) {
    ScriptedHttpServer server(GetParam().script);
    HttpClientData& web = client(server.url());
    // Taken before the first request, so it also covers changes made by the version and count
    // answers and not only by the wave download.
    const std::string before = contents();

    web.initData();
    web.requestData(HttpClientData::kTagVersion);
    ASSERT_TRUE(waitForTag(HttpClientData::kTagVersion));
    // The count must have been answered before the download starts, since it bounds the number of
    // pages.
    if (GetParam().askCount) {
        web.requestData(HttpClientData::kTagTFLevelMonsterCount);
        ASSERT_TRUE(waitForTag(HttpClientData::kTagTFLevelMonsterCount));
    }
    web.requestTFlevelmonsterData();
    ASSERT_TRUE(waitForTag(HttpClientData::kTagTFLevelMonster));

    // A download that fails has to tidy up too: neither the running flag nor the database batch
    // for wave rows may stay open afterwards.
    EXPECT_FALSE(web.isWaveDownloadRunning());
    EXPECT_FALSE(DBDataAccess::getInstance()->isBatchLevelMonsterOpen());
    const Outcome outcome = web.getWaveDownloadOutcome();
    // Which of the two applies depends on the answer, but in both no rows were taken. Finished
    // would mean that the server's rows had gone in.
    EXPECT_TRUE(outcome == Outcome::Failed || outcome == Outcome::NothingNew)
        << static_cast<int>(outcome);
    // However many pages were fetched, the delegate hears about the download exactly once.
    EXPECT_EQ(delegate_.count(HttpClientData::kTagTFLevelMonster), 1);
    EXPECT_EQ(integrity(), "ok");
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(UserDefaultUtil::getTFBaseDataRequestTime(), "base-before");
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "wave-before");
    // The fallback "unset" comes back only if no value was stored, so this shows that the version
    // answer wrote nothing here.
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForStr("appshare_url", "unset"), "unset");
    // Leaves five requests for everything besides the wave pages, so endless pages or repeated
    // attempts would exceed the bound.
    EXPECT_LE(server.requests(), 5 + HttpClientData::kMaxWavePages);

    // The first level can still be played from what the database held.
    harness_.step(10);
    EXPECT_GT(DBDataAccess::getInstance()->getLevelInfo(1, 1).id, 0);
    EXPECT_FALSE(DBDataAccess::getInstance()->getLevelMonsterList(1, 1).empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, HostileServerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& hostile) {
                             // The row's name becomes part of the test's name, where GoogleTest
                             // allows only letters, digits and underscores.
                             return std::string(hostile.param.name);
                         });

class ServerTextsTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        useRealHttp();
    }
};

TEST_F(ServerTextsTest, SqlLikeTextsAreStoredAsTheyCameAndTextsWithNulBytesAreNot) {
    ScriptedHttpServer server([](const std::string& target) {
        if (target.starts_with("/appitem/")) {
            return Reply{200, R"({"itemlist":[{"id":1,"name":"x'); drop table app_items; --",)"
                              R"("platform":"weburl","platformName":"a\u0000b",)"
                              R"("appSecret":"https://ok.example/'--","screenStatus":"1"}]})"};
        }
        if (target.starts_with("/tfbasedata/")) {
            return Reply{200, R"({"tflevellist":[{"id":99999,"pageId":99,"levelNum":1,)"
                              R"("levelName":"'; delete from t_tf_level; --",)"
                              R"("promptName":"x\u0000y"}],"requestTime":"base-after"})"};
        }
        if (isWavePage(target)) {
            // Page 1 brings one row and no time stamp; every other page is empty and ends the
            // download. The time stamp comes with that last page, so "wave-after" below shows that
            // the download ran to its end.
            return target.find("&page=1&") != std::string::npos
                       ? Reply{200, R"({"tflevemonstelist":[{"id":999001,"pageId":99,)"
                                    R"("levelNum":1,"configParams":"'); drop table )"
                                    R"(t_tf_level_monster; --","versionNum":"\u0000"}]})"}
                       : Reply{200, R"({"tflevemonstelist":[],"requestTime":"wave-after"})"};
        }
        return Reply{200, "{}"};
    });
    HttpClientData& web = client(server.url());
    // Counted beforehand, so the checks below can expect exactly one more row in each table.
    const std::string levels = scalar("select count(*) from t_tf_level");
    const std::string waves = scalar("select count(*) from t_tf_level_monster");

    web.initData();
    web.requestData(HttpClientData::kTagVersion);
    ASSERT_TRUE(waitForTag(HttpClientData::kTagVersion));
    web.requestTFlevelmonsterData();
    ASSERT_TRUE(waitForTag(HttpClientData::kTagTFLevelMonster));

    EXPECT_EQ(integrity(), "ok");
    EXPECT_EQ(web.getWaveDownloadOutcome(), Outcome::Finished);
    const AppItemList items = DBDataAccess::getInstance()->getAppItemList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "x'); drop table app_items; --");
    // Only the text with the zero byte is lost, and it reads as empty; the item and its other
    // fields are kept.
    EXPECT_EQ(items[0].platformName, "");
    EXPECT_EQ(items[0].appSecret, "https://ok.example/'--");
    const LevelInfo level = DBDataAccess::getInstance()->getLevelInfo(99, 1);
    EXPECT_EQ(level.levelName, "'; delete from t_tf_level; --");
    EXPECT_EQ(level.promptName, "");
    // One more row than before also rules out that the "delete from" in the level name ran, as
    // that would have emptied the table.
    EXPECT_EQ(scalar("select count(*) from t_tf_level"), std::to_string(std::stoi(levels) + 1));
    const LevelMonsterList rows = DBDataAccess::getInstance()->getLevelMonsterList(99, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].configParams, "'); drop table t_tf_level_monster; --");
    // The server sent a lone zero byte for this field. It is not stored, and the column reads "1"
    // and not an empty string.
    EXPECT_EQ(rows[0].versionNum, "1");
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster"),
              std::to_string(std::stoi(waves) + 1));
    EXPECT_EQ(UserDefaultUtil::getTFBaseDataRequestTime(), "base-after");
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "wave-after");
}

TEST_F(ServerTextsTest, AddressesThatAreNotWebAddressesAreNotKeptAndPopupTextsAreCut) {
    std::string longText;
    for (int i = 0; i < 400; ++i) {
        longText += "\u00e9";  // two bytes each
    }
    // The script refers to longText, which is declared before the server and therefore destroyed
    // after it.
    ScriptedHttpServer server([&](const std::string& target) {
        if (target.starts_with("/appitem/")) {
            return Reply{200,
                         R"({"itemlist":[)"
                         R"j({"id":1,"platform":"weburl","appSecret":"javascript:alert(1)",)j"
                         R"("platformName":")" +
                             longText +
                             R"(","screenStatus":1},)"
                             R"({"id":2,"platform":"comment","appSecret":"file:///etc/passwd",)"
                             R"("screenStatus":1},)"
                             R"({"id":3,"platform":"enjoy","appSecret":"https://fine.example/",)"
                             R"("screenStatus":1}]})"};
        }
        if (target.starts_with("/version/")) {
            return Reply{200, R"({"versions":[{"appShareUrl":"javascript:x","appUrl":"file:///x",)"
                              R"("appCommentUrl":"https://comment.example/",)"
                              R"("recommendDescr":")" +
                                  longText + R"("}],"versionconfig":{"stringExtend3":"ftp://x"}})"};
        }
        return Reply{200, "{}"};
    });
    HttpClientData& web = client(server.url());
    web.initData();
    web.requestData(HttpClientData::kTagVersion);
    ASSERT_TRUE(waitForTag(HttpClientData::kTagVersion));

    const AppItemList items = DBDataAccess::getInstance()->getAppItemList();
    ASSERT_EQ(items.size(), 3u);
    // An unsuitable address empties the field but does not remove the item, which is why the list
    // still has three entries.
    EXPECT_EQ(items[0].appSecret, "");
    EXPECT_EQ(items[1].appSecret, "");
    EXPECT_EQ(items[2].appSecret, "https://fine.example/");
    // The 800 bytes sent are cut to at most 512. The lower bound shows that the text was shortened
    // and not dropped, and the gap leaves room to end on a whole character.
    EXPECT_LE(items[0].platformName.size(), 512u);
    EXPECT_GE(items[0].platformName.size(), 500u);
    // An empty result differs from "unset": the key was written, but with an empty value in place
    // of the refused address.
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForStr("appshare_url", "unset"), "");
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForStr("appstore_url", "unset"), "");
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForStr("appmore_url", "unset"), "");
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForStr("appcomment_url", "unset"),
              "https://comment.example/");
    const std::string description = UserDefaultUtil::getVersionConfigForStr("recommend_desc", "");
    EXPECT_LE(description.size(), 512u);
    EXPECT_GE(description.size(), 500u);
}

}  // namespace
}  // namespace net_test
