/*
 * Drives the web client against a recording HTTP client, so a test plays the server: it asks for
 * something by tag, reads the composed address from the recorded requests and feeds back a body, a
 * status or a transport failure. Each answer takes effect in the frame stepped after it. The
 * results are then read from three places: the calls the delegate recorded, the request stamps in
 * the user defaults and the rows in the working copy of the database. The wave download cases
 * depend on order, since each page's answer decides whether another page is asked for, and rows
 * and stamp are kept only when the last one ends well. A final table checks how the base address
 * is chosen.
 */
#include "net/HttpClientData.h"

#include <gtest/gtest.h>

#include <string>

#include "net/ApiEndpoints.h"
#include "storage/DBDataAccess.h"
#include "storage/UserDefaultUtil.h"
#include "storage/VersionConfig.h"
#include "tests/engine/assets/LogCapture.h"
#include "tests/net/NetFixture.h"

namespace net_test {
namespace {

using Outcome = HttpClientData::WaveDownloadOutcome;

// Used as text to compare composed addresses with; the recording client answers in place of a
// server at this port.
constexpr const char* kBase = "http://127.0.0.1:9";

// The web client over the harness's recording HTTP client: every request is seen and answered
// by the test.
class HttpClientDataTest : public NetFixture {
protected:
    engine::RecordingHttpClient& http() { return harness_.http(); }
    // Looks at the newest request, answered or not, so at least one must have been sent before the
    // call.
    const std::string& lastUrl() { return http().sent().back().request.url; }
    // Answers the oldest unanswered request of `tag` and runs the frame that delivers it.
    void answer(const std::string& tag, long status, const std::string& body) {
        auto index = http().findPending(tag);
        // A failed assertion leaves only this helper, not the test that called it: the test goes
        // on, and its later expectations fail as well. The streamed tag shows which request was
        // missing.
        ASSERT_TRUE(index) << tag;
        http().respond(*index, status, body);
        harness_.step();
    }
    // The request ends without any status or body, unlike answer() with a 404 or 500, where a
    // server did reply.
    void failTransport(const std::string& tag) {
        auto index = http().findPending(tag);
        ASSERT_TRUE(index) << tag;
        http().failTransport(*index, "refused");
        harness_.step();
    }
    // Builds a page of waves with consecutive ids, all for level 1 of page 1: wavePage(700000, 2)
    // holds ids 700000 and 700001 with batch numbers 90 and 91. With an empty `time` the page has
    // no requestTime key at all, which leaves the client's stamp as it was.
    static std::string wavePage(int firstId, int rows, const std::string& time = "") {
        std::string body = R"({"tflevemonstelist":[)";
        for (int i = 0; i < rows; ++i) {
            body += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(firstId + i) +
                    R"(,"pageId":1,"levelNum":1,"batchNum":)" + std::to_string(90 + i) + "}";
        }
        body += "]";
        if (!time.empty()) {
            body += R"(,"requestTime":")" + time + "\"";
        }
        return body + "}";
    }
};

TEST_F(HttpClientDataTest, TheLaunchQueuesAppItemsThePlayerAndBaseDataWithTheirAddresses) {
    UserDefaultUtil::setUserNicename("Ann Lee ü");
    UserDefaultUtil::setUserGemStone(7);
    HttpClientData& web = client(kBase);
    web.initData();

    const auto& sent = http().sent();
    ASSERT_EQ(sent.size(), 3u);
    // The launch's requests wait their turn in the queue; a wave page, by contrast, is sent as
    // immediate.
    for (const auto& s : sent) {
        EXPECT_FALSE(s.immediate);
    }
    const std::string device = kDeviceInfo;
    // These two parameters close each address, so the device description and whatever a caller
    // adds stand before them.
    const std::string tail = "&type=2&language=en";
    EXPECT_EQ(sent[0].request.tag, "appitem");
    EXPECT_EQ(
        sent[0].request.url,
        std::string(kBase) + "/appitem/list/?name=fendlyn&app=1310&num=1.0.0" + device + tail);
    EXPECT_EQ(sent[1].request.tag, "savemobileuser");
    // goldcoin is the gem count set above, and the nickname is form-encoded: the space becomes "+"
    // and "ü" its two UTF-8 bytes, %C3%BC.
    EXPECT_EQ(sent[1].request.url,
              std::string(kBase) +
                  "/saveMobileuser/?name=fendlyn&app=1310&appversion=1.0.0&gamepoint=0"
                  "&allgamepoint=0&userlevel=0&userscore=0&usertimer=0&goldcoin=7"
                  "&nicename=Ann+Lee+%C3%BC" +
                  device + tail);
    EXPECT_EQ(sent[2].request.tag, "tfbasedata");
    // Without a stamp of its own yet, a new installation names the content it shipped with.
    const std::string shipped = DBDataAccess::getInstance()->getShippedContentToken();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It asserts because the address expected below is built from the token.
    ASSERT_EQ(shipped.rfind("content-", 0), 0u) << shipped;
    // Unlike the two requests before it, this one carries no device description, only the stamp.
    EXPECT_EQ(sent[2].request.url, std::string(kBase) +
                                       "/tfbasedata/?name=fendlyn&app=1310&vernum=1.0.0"
                                       "&updatetime=" +
                                       shipped + "&type=2&language=en");
    // A working copy without the stamp (made before databases carried one) sends none.
    storage_test::SqliteFile(workingCopy()).exec("drop table content_stamp");
    // The table was dropped through a second connection, so the token must be read from the
    // database on each call, and a missing table must give an empty text.
    EXPECT_EQ(DBDataAccess::getInstance()->getShippedContentToken(), "");
}

TEST_F(HttpClientDataTest, EveryTagComposesItsAddress) {
    // The stamp holds a space and a slash so that the count's address shows it encoded, as
    // r+1%2F2.
    UserDefaultUtil::setTFLevelMonterRequestTime("r 1/2");
    // The base ends in a slash here while the expected addresses hold just one at the joint, so
    // composing has to remove it.
    HttpClientData& web = client(std::string(kBase) + "/");
    struct Case {
        const char* tag;
        const char* extra;
        const char* address;
    };
    // The extra text goes in the middle of an address, not at its end: for savemobileusertop it
    // follows installid and comes before scorenumcat. The profile is left untouched, hence 200
    // coins and an empty nickname.
    const Case cases[] = {
        {"adlist", "", "/ad/list/?advtype=999&app=1310&type=2&language=en"},
        {"version", "",
         "/version/check/?name=fendlyn&app=1310&num=1.0.0&os=linux&model=test"
         "&installid=net-test-install&type=2&language=en"},
        {"savemobileusertop", "&gamemodecat=1&gamepointcat=4",
         "/saveMobileuserTop/?appname=fendlyn&app=1310&appversion=1.0.0&gamepoint=0&userlevel=0"
         "&userscore=0&parentcategory=0&goldcoin=200&nicename=&os=linux&model=test"
         "&installid=net-test-install&gamemodecat=1&gamepointcat=4&scorenumcat=0&topbypoint=1"
         "&type=2&language=en"},
        {"getmobileusertop", "&gamemode=1",
         "/mobileuser/categorytop/?appname=fendlyn&app=1310&appversion=1.0.0&page=1&lenght=100"
         "&goldcoin=200&nicename=&os=linux&model=test&installid=net-test-install&gamemode=1"
         "&scorenum=0&topbypoint=1&type=2&language=en"},
        {"tflevelmonster_count", "",
         "/tflevelmonster/?name=fendlyn&app=1310&vernum=1.0.0&lenght=500&page=1"
         "&updatetime=r+1%2F2&onlygetcount=1&type=2&language=en"},
    };
    // None of these requests is answered, so they pile up as pending and the newest record is the
    // one just asked for.
    for (const Case& c : cases) {
        web.requestData(c.tag, c.extra);
        EXPECT_EQ(lastUrl(), std::string(kBase) + c.address) << c.tag;
        EXPECT_EQ(http().sent().back().request.tag, c.tag);
    }
    const std::size_t sent = http().sent().size();
    // An unknown tag is ignored without a request, which the unchanged number of records proves.
    web.requestData("nosuchtag");
    EXPECT_EQ(http().sent().size(), sent);
}

// The accepted form is a run of "&key=value" pairs, possibly none. A missing leading "&", a
// trailing one, an empty key, a piece without "=", a space, a "#" or a raw non-ASCII byte makes
// the client leave out the whole description, but the version request itself still goes out.
TEST_F(HttpClientDataTest, ADeviceDescriptionThatIsNotAPlainFragmentIsNotSent) {
    HttpClientData& web = client(kBase);
    struct Case {
        const char* device;
        bool sent;
    };
    const Case cases[] = {
        {"", true},
        {"&os=linux-6.1&lang=en-GB&installid=a_b~c%20d+e", true},
        {"os=linux", false},
        {"&os=linux&", false},
        {"&=x", false},
        {"&os=a&b", false},
        {"&os=a#frag", false},
        {"&os=a b", false},
        {"&os=a&type=9", true},  // pairs the server checks; only the form is ours to hold
        {"&os=\xc3\xbc", false},
    };
    for (const Case& c : cases) {
        // Changed between requests of the same client, so the description has to be fetched for
        // each request and not once at the start.
        deviceInfo_ = c.device;
        web.requestData("version");
        // The fragment must stand verbatim between its neighbours. For the empty description the
        // text searched for shrinks to "num=1.0.0&type=2", which counts as included.
        const bool included =
            lastUrl().find(std::string("num=1.0.0") + c.device + "&type=2") != std::string::npos;
        EXPECT_EQ(included, c.sent) << c.device;
        if (!c.sent) {
            // After a refusal type follows num directly, so no part of the bad fragment is left
            // behind.
            EXPECT_NE(lastUrl().find("num=1.0.0&type=2&language=en"), std::string::npos);
        }
    }
}

TEST_F(HttpClientDataTest, FailuresOfTheVersionCheckAndTheDownloadStillTellTheMenuOthersDoNot) {
    HttpClientData& web = client(kBase);
    web.initData();
    web.requestData("version");
    failTransport("appitem");
    answer("savemobileuser", 500, "{}");
    failTransport("tfbasedata");
    // Two transport failures and a status 500 have been delivered by now, and none of the launch's
    // three requests reports to the delegate.
    EXPECT_TRUE(delegate_.calls.empty());
    answer("version", 404, "{}");
    ASSERT_EQ(delegate_.calls.size(), 1u);
    EXPECT_EQ(delegate_.calls[0].tag, "version");

    web.requestData("tflevelmonster_count");
    failTransport("tflevelmonster_count");
    // A failed count is silent too: the one call is still the version's from above.
    EXPECT_EQ(delegate_.calls.size(), 1u);

    web.requestTFlevelmonsterData();
    // Wave pages bypass the queue that the launch's requests wait in.
    EXPECT_TRUE(http().sent().back().immediate);
    failTransport("tflevelmonster");
    ASSERT_EQ(delegate_.calls.size(), 2u);
    EXPECT_EQ(delegate_.calls[1].tag, "tflevelmonster");
    EXPECT_EQ(web.getWaveDownloadOutcome(), Outcome::Failed);
}

TEST_F(HttpClientDataTest, VersionAnswersStoreWhatTheyHoldAndAlwaysTellTheMenu) {
    HttpClientData& web = client(kBase);
    // The seed differs from what an emptied configuration would hold, so a case that should store
    // nothing can be told from one that overwrites.
    UserDefaultUtil::setVersionConfig([] {
        VersionConfig stored;
        stored.appUrl = "https://store.example/";
        stored.openScreen = 1;
        return stored;
    }());
    struct Case {
        const char* name;
        const char* body;
        const char* appstoreUrl;  // what "appstore_url" holds afterwards
        int openScreen;
    };
    // The rows build on each other and must stay in this order. The third empties the address and
    // sets the switch to 0; the fourth brings only an address, so its expected 0 is what the third
    // left behind.
    const Case cases[] = {
        {"empty versions, no config: nothing stored", R"({"versions":[]})",
         "https://store.example/", 1},
        {"not an object: nothing stored", R"(["versions"])", "https://store.example/", 1},
        {"config only: the switches, and the texts emptied",
         R"({"versionconfig":{"openScreen":0}})", "", 0},
        {"first entry only",
         R"({"versions":[{"appUrl":"https://a.example/"},{"appUrl":"https://b.example/"}]})",
         "https://a.example/", 0},
    };
    for (const Case& c : cases) {
        delegate_.calls.clear();
        web.requestData("version");
        answer("version", 200, c.body);
        EXPECT_EQ(delegate_.count("version"), 1) << c.name;
        // The fallbacks "unset" and -1 match no expected value, so a key that is missing from the
        // store fails the case.
        EXPECT_EQ(UserDefaultUtil::getVersionConfigForStr("appstore_url", "unset"), c.appstoreUrl)
            << c.name;
        EXPECT_EQ(UserDefaultUtil::getVersionConfigForInt("open_screen", -1), c.openScreen)
            << c.name;
    }
}

TEST_F(HttpClientDataTest, TheLeaderboardListGoesToTheMenuAlsoWhenItCannotBeRead) {
    HttpClientData& web = client(kBase);
    web.requestData("getmobileusertop", "&gamemode=1");
    answer("getmobileusertop", 200,
           R"({"usertop":3,"userlist":[{"scoreNum":1,"gamePoint":9,"goldCoin":5,"niceName":"A"},)"
           R"({"gamePoint":7}]})");
    web.requestData("getmobileusertop", "&gamemode=1");
    // A body that cannot be parsed still produces a board for the delegate, a default-constructed
    // one, so the menu gets an answer to each request.
    answer("getmobileusertop", 200, "garbage");
    ASSERT_EQ(delegate_.boards.size(), 2u);
    // The initialiser's order is score, coins, points, name, which is not the order in the body: 5
    // is goldCoin and 9 is gamePoint. The second entry has only gamePoint, and its other fields
    // read as 0 and empty.
    EXPECT_EQ(delegate_.boards[0],
              (UserTopList{3, {UserTopInfo{1, 5, 9, "A"}, UserTopInfo{0, 0, 7, ""}}}));
    EXPECT_EQ(delegate_.boards[1], UserTopList{});
}

TEST_F(HttpClientDataTest, AWaveDownloadAsksPageAfterPageAndStoresItsStampOnlyAfterTheMerge) {
    HttpClientData& web = client(kBase);
    UserDefaultUtil::setTFLevelMonterRequestTime("old");
    web.requestData("tflevelmonster_count");
    answer("tflevelmonster_count", 200, R"({"totalcount":1120})");
    ASSERT_EQ(delegate_.calls.back().value, 1120);

    web.requestTFlevelmonsterData();
    // 500 + 500 + 120 make the 1120 rows the count announced, with ids 700000 to 701119.
    const int sizes[] = {500, 500, 120};
    int firstId = 700000;
    for (int page = 1; page <= 3; ++page) {
        // These pages bring no requestTime, so each following page is asked for with the stamp the
        // download began with.
        EXPECT_NE(lastUrl().find("&page=" + std::to_string(page) + "&updatetime=old&"),
                  std::string::npos);
        answer("tflevelmonster", 200, wavePage(firstId, sizes[page - 1]));
        firstId += sizes[page - 1];
        EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "old");
        // Rows of a running download are held apart from the live table; nothing shows there until
        // the last page has come.
        EXPECT_EQ(scalar("select count(*) from t_tf_level_monster where id >= 700000"), "0");
    }
    // A short page does not end the download, although 120 is below the page size of 500; only a
    // page without rows does.
    EXPECT_NE(lastUrl().find("&page=4&"), std::string::npos);
    answer("tflevelmonster", 200, R"({"tflevemonstelist":[],"requestTime":"new"})");

    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster where id >= 700000"), "1120");
    // The stamp comes from the closing page and is stored together with a merge that succeeded.
    // Storing it earlier would make the server skip rows that an interrupted download had lost.
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "new");
    EXPECT_EQ(web.getWaveDownloadOutcome(), Outcome::Finished);
    // The delegate hears once for the whole download, not once for each page.
    EXPECT_EQ(delegate_.count("tflevelmonster"), 1);
    EXPECT_EQ(http().pendingCount(), 0u);
}

// A server that is busy now (429) names a wait: the download holds the page for that long on
// the game's clock and asks for it again; a page refused more than a few times ends it.
TEST_F(HttpClientDataTest, ARefusedWavePageIsAskedForAgainAfterTheWaitTheServerNames) {
    HttpClientData& web = client(kBase);
    UserDefaultUtil::setTFLevelMonterRequestTime("old");
    web.requestTFlevelmonsterData();
    answer("tflevelmonster", 200, wavePage(700000, 500));
    const auto index = http().findPending("tflevelmonster");
    ASSERT_TRUE(index);
    // The last argument is the wait in seconds that the server names with its refusal.
    http().respond(*index, 429, R"({"error":"too many requests"})", 3);
    harness_.step();
    const std::size_t sent = http().sent().size();
    // 2.5 seconds are still inside the wait of 3; the further 1.0 below makes 3.5 and releases the
    // request. During the wait the download counts as running.
    harness_.advance(2.5);
    EXPECT_EQ(http().sent().size(), sent) << "asked again before the wait was over";
    EXPECT_TRUE(web.isWaveDownloadRunning());
    harness_.advance(1.0);
    ASSERT_EQ(http().sent().size(), sent + 1);
    // The refused page itself is asked for again, so no page is skipped or counted twice.
    EXPECT_NE(lastUrl().find("&page=2&"), std::string::npos);
    answer("tflevelmonster", 200, R"({"tflevemonstelist":[],"requestTime":"new"})");
    EXPECT_EQ(web.getWaveDownloadOutcome(), Outcome::Finished);
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "new");

    web.requestTFlevelmonsterData();
    // The loop runs once more than the retry limit, because the first request is not a retry: with
    // a limit of 2, the third refusal would end the download. No wait is named here, and 1.5
    // seconds of game time must be enough for the client's own.
    for (int refusal = 0; refusal <= HttpClientData::kMaxWavePageRetries; ++refusal) {
        ASSERT_TRUE(web.isWaveDownloadRunning()) << refusal;
        const auto again = http().findPending("tflevelmonster");
        ASSERT_TRUE(again) << refusal;
        http().respond(*again, 429, "{}");
        harness_.step();
        harness_.advance(1.5);
    }
    EXPECT_FALSE(web.isWaveDownloadRunning());
    EXPECT_EQ(web.getWaveDownloadOutcome(), Outcome::Failed);
    // A download that fails leaves the stamp of the earlier, finished one in place.
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "new");
}

TEST_F(HttpClientDataTest, HowAWaveDownloadEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> pages;  // the answers, in order
        Outcome outcome;
        bool merged;
        const char* stamp;
    };
    // A page that is an object but has no rows under the expected key closes the download
    // normally, even "{}". One that is not an object fails it and discards the rows already
    // received. A download without any rows keeps the old stamp, even when the answer brings a new
    // one.
    const Case cases[] = {
        {"the first page is empty",
         {R"({"tflevemonstelist":[],"requestTime":"t"})"},
         Outcome::NothingNew,
         false,
         "old"},
        {"the list comes under another key: the end",
         {wavePage(800000, 3), R"({"other":[],"requestTime":"t"})"},
         Outcome::Finished,
         true,
         "t"},
        {"a stamp that is not a text is not stored",
         {wavePage(800000, 3), R"({"requestTime":5})"},
         Outcome::Finished,
         true,
         "old"},
        {"a page that is not an object",
         {wavePage(800000, 3), "[]"},
         Outcome::Failed,
         false,
         "old"},
        {"a NUL text reads as empty and an id below 1 is dropped",
         {R"({"tflevemonstelist":[{"id":800000,"configParams":"a\u0000"},{"id":0},{"id":800001}]})",
          "{}"},
         Outcome::Finished,
         true,
         "old"},
    };
    for (const Case& c : cases) {
        // A new instance for each case, so that no outcome or page number carries over; the
        // reference has to be taken again afterwards.
        HttpClientData::destoryInstance();
        UserDefaultUtil::setTFLevelMonterRequestTime("old");
        delegate_.calls.clear();
        HttpClientData& web = client(kBase);
        web.requestTFlevelmonsterData();
        for (const std::string& page : c.pages) {
            answer("tflevelmonster", 200, page);
        }
        EXPECT_EQ(web.getWaveDownloadOutcome(), c.outcome) << c.name;
        EXPECT_EQ(delegate_.count("tflevelmonster"), 1) << c.name;
        EXPECT_EQ(scalar("select count(*) from t_tf_level_monster where id >= 800000") != "0",
                  c.merged)
            << c.name;
        EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), c.stamp) << c.name;
        EXPECT_FALSE(DBDataAccess::getInstance()->isBatchLevelMonsterOpen()) << c.name;
        // The cases share ids from 800000 up, so merged rows have to go, or the next case that
        // should merge nothing would find them.
        storage_test::SqliteFile(workingCopy())
            .exec("delete from t_tf_level_monster where id >= 800000");
    }
}

// The server writes a page's stamp before its rows: the next page is asked for with it once the
// first row is seen, while the rest is still being read; a page broken after that ends the
// download all the same, and the answer to the page asked for meanwhile is dropped.
TEST_F(HttpClientDataTest, APageWhoseStampComesFirstIsFollowedAsSoonAsItsFirstRowIsSeen) {
    HttpClientData& web = client(kBase);
    UserDefaultUtil::setTFLevelMonterRequestTime("old");
    web.requestData("tflevelmonster_count");
    answer("tflevelmonster_count", 200, R"({"totalcount":1000,"requestTime":"pin"})");
    web.requestTFlevelmonsterData();
    // The stamp that came with the count takes the place of the stored "old" for the first page.
    EXPECT_NE(lastUrl().find("&page=1&updatetime=pin&"), std::string::npos);

    answer("tflevelmonster", 200,
           R"({"requestTime":"after-1","tflevemonstelist":[{"id":820000},{"id":820001}]})");
    EXPECT_NE(lastUrl().find("&page=2&updatetime=after-1&"), std::string::npos);
    // The body breaks off after its first row. That row is enough to ask for page 3, and only then
    // does the parse fail, so one request is still out when the download ends.
    answer("tflevelmonster", 200, R"({"requestTime":"after-2","tflevemonstelist":[{"id":820002},)");
    EXPECT_NE(lastUrl().find("&page=3&updatetime=after-2&"), std::string::npos);
    EXPECT_EQ(web.getWaveDownloadOutcome(), Outcome::Failed);
    EXPECT_FALSE(web.isWaveDownloadRunning());

    // This would be a valid closing page, but its download has already failed: the outcome stays,
    // the delegate is not called again and no rows are merged.
    answer("tflevelmonster", 200, R"({"requestTime":"done","tflevemonstelist":[]})");
    EXPECT_EQ(web.getWaveDownloadOutcome(), Outcome::Failed);
    EXPECT_EQ(delegate_.count("tflevelmonster"), 1);
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster where id >= 820000"), "0");
    // Neither the count's stamp nor those of the pages are written to the user defaults along the
    // way.
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "old");
    EXPECT_EQ(http().pendingCount(), 0u);

    // Again, whole: it starts over from the count's stamp and keeps every row.
    web.requestTFlevelmonsterData();
    EXPECT_NE(lastUrl().find("&page=1&updatetime=pin&"), std::string::npos);
    answer("tflevelmonster", 200,
           R"({"requestTime":"after-1","tflevemonstelist":[{"id":820000},{"id":820001}]})");
    answer("tflevelmonster", 200,
           R"({"requestTime":"after-2","tflevemonstelist":[{"id":820002}]})");
    EXPECT_NE(lastUrl().find("&page=3&updatetime=after-2&"), std::string::npos);
    answer("tflevelmonster", 200, R"({"requestTime":"done","tflevemonstelist":[]})");
    EXPECT_EQ(web.getWaveDownloadOutcome(), Outcome::Finished);
    // Two rows from the first page and one from the second; the failed attempt left nothing that
    // could be counted twice.
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster where id >= 820000"), "3");
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "done");
    EXPECT_EQ(http().pendingCount(), 0u);
}

TEST_F(HttpClientDataTest, ALatePageOfACancelledDownloadIsDroppedAndTellsNobody) {
    HttpClientData& web = client(kBase);
    web.requestTFlevelmonsterData();
    answer("tflevelmonster", 200, wavePage(810000, 2));
    web.cancelWaveDownload();
    // Page 2 was asked for when page 1 arrived, so it is still pending after the cancel. Its
    // answer would have finished the download and stored "late".
    answer("tflevelmonster", 200, R"({"tflevemonstelist":[],"requestTime":"late"})");

    EXPECT_TRUE(delegate_.calls.empty());
    EXPECT_EQ(web.getWaveDownloadOutcome(), Outcome::Cancelled);
    EXPECT_EQ(scalar("select count(*) from t_tf_level_monster where id >= 810000"), "0");
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "");
    EXPECT_EQ(http().pendingCount(), 0u);

    // Asking again while a download runs starts nothing new.
    web.requestTFlevelmonsterData();
    web.requestTFlevelmonsterData();
    // The cancelled download does not block a new one, and the second call finds that one running
    // and sends nothing.
    EXPECT_EQ(http().pendingCount(), 1u);
}

TEST_F(HttpClientDataTest, ALateAnswerAfterTheMenuLeftIsStoredAndTellsNobody) {
    HttpClientData& web = client(kBase);
    web.requestData("version");
    web.requestData("tflevelmonster_count");
    // Clearing the delegate cancels nothing: both requests stay pending and their answers are
    // still processed.
    web.setDelegate(nullptr);
    answer("version", 200, R"({"versionconfig":{"openScreen":1}})");
    answer("tflevelmonster_count", 200, R"({"totalcount":3})");
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForInt("open_screen", 0), 1);
    EXPECT_TRUE(delegate_.calls.empty());
}

TEST_F(HttpClientDataTest, BaseDataIsUpsertedByIdAndItsStampKeptOnlyWhenListsCame) {
    HttpClientData& web = client(kBase);
    const std::string pages = scalar("select count(*) from t_tf_page");
    const std::string towers = scalar("select count(*) from t_tf_tower");
    const int firstLevel = std::stoi(scalar("select min(id) from t_tf_level"));
    const std::string levels = scalar("select count(*) from t_tf_level");

    // Every list empty: nothing, not even the stamp.
    EXPECT_FALSE(web.tfbasedataDataParse(
        R"({"tfpagelist":[],"tflevellist":[],"tftowerlist":[],"tfmonsterlist":[],"requestTime":"a"})"));
    EXPECT_EQ(UserDefaultUtil::getTFBaseDataRequestTime(), "");

    // Two levels: one changed and put out of use, one new; the others stay.
    EXPECT_TRUE(web.tfbasedataDataParse(
        R"({"tflevellist":[{"id":)" + std::to_string(firstLevel) +
        R"(,"pageId":1,"levelNum":1,"status":0},{"id":88888,"pageId":1,"levelNum":77}],)"
        R"("tftowerlist":[{"id":0}],"requestTime":"b"})"));
    EXPECT_EQ(UserDefaultUtil::getTFBaseDataRequestTime(), "b");
    EXPECT_EQ(scalar("select count(*) from t_tf_level"), std::to_string(std::stoi(levels) + 1));
    EXPECT_EQ(scalar("select status from t_tf_level where id=" + std::to_string(firstLevel)), "0");
    const LevelInfo added = DBDataAccess::getInstance()->getLevelInfo(1, 77);
    // The new level came without these two fields; they read back as the defaults 5 and "1", not
    // as zero and empty.
    EXPECT_EQ(added.towerGradeMax, 5);
    EXPECT_EQ(added.versionNum, "1");
    EXPECT_EQ(scalar("select count(*) from t_tf_page"), pages);
    EXPECT_EQ(scalar("select count(*) from t_tf_tower"), towers);
    EXPECT_EQ(integrity(), "ok");
}

TEST_F(HttpClientDataTest, AppItemsAreReplacedOnlyByAListAndAdvertsByAnyAdList) {
    HttpClientData& web = client(kBase);
    const AppItemList shipped = DBDataAccess::getInstance()->getAppItemList();
    ASSERT_FALSE(shipped.empty());
    // No list, an empty list, a list of the wrong type and a body that is not JSON: each is
    // refused and leaves the shipped items as they were.
    for (const char* body : {R"({})", R"({"itemlist":[]})", R"({"itemlist":"x"})", "nope"}) {
        EXPECT_FALSE(web.appItemDataParse(body)) << body;
        EXPECT_EQ(DBDataAccess::getInstance()->getAppItemList(), shipped) << body;
    }
    // A usable list replaces all the items instead of merging by id, so exactly two remain.
    // screenStatus comes once as text and once as a number, and both forms are read.
    EXPECT_TRUE(web.appItemDataParse(
        R"({"itemlist":[{"id":1,"platform":"admobscreen","screenStatus":"1","status":"0"},)"
        R"({"id":2,"platform":"comment","screenStatus":1,"status":1}]})"));
    const AppItemList items = DBDataAccess::getInstance()->getAppItemList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].screenStatus, 1);

    EXPECT_TRUE(web.adDataParse(R"({"adlist":[{"id":1,"name":"a","sortby":1}]})"));
    EXPECT_EQ(scalar("select count(*) from adv"), "1");
    // Adverts follow another rule: the mere presence of the key replaces the table, so a value
    // that is not a list empties it. Only a body without the key is refused.
    EXPECT_TRUE(web.adDataParse(R"({"adlist":"gone"})"));
    EXPECT_EQ(scalar("select count(*) from adv"), "0");
    EXPECT_FALSE(web.adDataParse(R"({"other":1})"));
}

TEST_F(HttpClientDataTest, AnAnswerThatStoresNothingSaysSoInTheLog) {
    HttpClientData& web = client(kBase);
    struct Case {
        const char* tag;
        const char* body;
        bool stored;
    };
    const Case cases[] = {
        {HttpClientData::kTagAdList, R"({"other":1})", false},
        {HttpClientData::kTagAdList, R"({"adlist":[{"id":1,"name":"a"}]})", true},
        {HttpClientData::kTagAppItem, "nope", false},
        {HttpClientData::kTagVersion, R"({"versions":[]})", false},
        {HttpClientData::kTagVersion, R"({"versionconfig":{"openScreen":0}})", true},
        {HttpClientData::kTagTFBaseData, R"({"tfpagelist":[]})", false},
    };
    for (const Case& c : cases) {
        // A capture of its own for each case, so that a line logged for an earlier answer cannot
        // satisfy this one.
        assets_test::LogCapture log;
        web.requestData(c.tag);
        answer(c.tag, 200, c.body);
        const std::string line = std::string("answer to \"") + c.tag + "\" stored nothing";
        // Checked both ways: the line must appear when nothing was stored and must be absent when
        // something was.
        EXPECT_EQ(log.contains(line), !c.stored) << c.tag << " " << c.body;
    }
}

TEST(ApiEndpointsTest, TheBaseAddressComesFromTheCommandLineTheEnvironmentOrTheBuild) {
    struct Case {
        const char* option;
        const char* environment;  // null: unset
        std::string chosen;
    };
    // The command line goes before the environment and the environment before the built-in
    // address. A candidate with another scheme or with a query is passed over as if it were empty,
    // so two bad ones end at the built-in address. A trailing slash is kept at this stage.
    const Case cases[] = {
        {"https://api.example/", "http://env.example", "https://api.example/"},
        {"", "http://env.example", "http://env.example"},
        {"", nullptr, HEARTHWARD_API_URL},
        {"ftp://x", "file:///etc", HEARTHWARD_API_URL},
        {"http://a.example/?x=1", nullptr, HEARTHWARD_API_URL},
    };
    for (const Case& c : cases) {
        if (c.environment) {
            ::setenv("HEARTHWARD_API_URL", c.environment, 1);
        } else {
            ::unsetenv("HEARTHWARD_API_URL");
        }
        EXPECT_EQ(ApiEndpoints::chooseBaseUrl(c.option), c.chosen) << c.option;
    }
    ::unsetenv("HEARTHWARD_API_URL");
    // Composing removes all the trailing slashes, here two, before it appends the path.
    EXPECT_EQ(ApiEndpoints::compose("https://api.example//").versionCheck,
              "https://api.example/version/check/?name=fendlyn&app=1310&num=1.0.0");
}

}  // namespace
}  // namespace net_test
