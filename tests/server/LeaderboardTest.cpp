// The leaderboard: reports from several installations, the furthest level kept per page, ranks
// in order of level and then of who got there first, and refused reports leaving no trace.

#include <gtest/gtest.h>

#include "tests/server/ClientAnswers.h"
#include "tests/server/ClientRequests.h"
#include "tests/server/StoreTestBase.h"

namespace servertest {
namespace {

// Adding 1000 gives a distinct id per number, so install(1) is "install-1001". The same number
// names the same installation again, which is how a test sends a second report for one player.
std::string install(int n) {
    return "install-" + std::to_string(1000 + n);
}

class LeaderboardTest : public StoreTestBase {
protected:
    // Sends the report for page 1. A failed ASSERT leaves only this helper, not the calling test,
    // so later board checks may fail along with it.
    void report(int n, const std::string& nickname, int gems, int level) {
        auto result = server_->get(ClientRequests::saveTop(install(n), nickname, gems, 1, level));
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << result->body;
    }
    // Checks with EXPECT because gtest's fatal assertions can only be used in functions returning
    // void. The asker decides "usertop" in the answer.
    rapidjson::Document board(int asker) {
        rapidjson::Document answer;
        EXPECT_TRUE(ClientAnswers::parsed(
            server_->get(ClientRequests::categoryTop(install(asker), "x", 1, 1)), answer));
        return answer;
    }
};

TEST_P(LeaderboardTest, RanksByFurthestLevelThenByWhoReachedItFirst) {
    report(1, "Ann", 10, 3);
    report(2, "Bo", 20, 7);
    report(3, "Cy", 30, 3);
    report(4, "Di", 40, 5);
    report(1, "Ann", 11, 2);  // a lower level later keeps the furthest one, updates the rest

    rapidjson::Document answer = board(3);
    const auto& list = answer["userlist"];
    ASSERT_EQ(list.Size(), 4u);
    struct Expected {
        const char* name;
        int level;
        int gems;
    };
    // Ann and Cy share level 3, and Ann stays ahead because she reported it first. Her later
    // report of level 2 costs her neither the level nor the place, yet its 11 gems replace the 10.
    const Expected expected[] = {{"Bo", 7, 20}, {"Di", 5, 40}, {"Ann", 3, 11}, {"Cy", 3, 30}};
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        EXPECT_STREQ(list[i]["niceName"].GetString(), expected[i].name) << i;
        EXPECT_EQ(list[i]["gamePoint"].GetInt(), expected[i].level) << i;
        EXPECT_EQ(list[i]["goldCoin"].GetInt(), expected[i].gems) << i;
    }
    // The asker's own rank, counted from 1: Cy is fourth, Bo first and Ann third.
    EXPECT_EQ(answer["usertop"].GetInt(), 4);
    EXPECT_EQ(board(2)["usertop"].GetInt(), 1);
    EXPECT_EQ(board(1)["usertop"].GetInt(), 3);
    EXPECT_EQ(board(99)["usertop"].GetInt(), 0);  // never reported

    // Reaching a new furthest level moves Cy past everyone who is not further.
    report(3, "Cy", 30, 6);
    // Level 6 passes Di at 5 but not Bo at 7, so Cy goes from rank 4 to 2.
    EXPECT_EQ(board(3)["usertop"].GetInt(), 2);
}

TEST_P(LeaderboardTest, ThePageOfTheListAndItsLengthAreBounded) {
    for (int n = 0; n < 120; ++n) {
        // Levels run from 1 to 12, all valid for the page, with ten players at each. The 120
        // players overfill one page of 100 and leave 20 for the next.
        report(n, "p" + std::to_string(n), n, 1 + n % 12);
    }
    EXPECT_EQ(board(0)["userlist"].Size(), 100u);  // asked for 100
    rapidjson::Document second = getJson(
        "/mobileuser/categorytop/?appname=fendlyn&app=1310&appversion=1.0.0&page=2&lenght=500"
        "&category=1&installid=" +
        install(0));
    // Were 500 honoured, the second page would start past the last player and be empty.
    EXPECT_EQ(second["userlist"].Size(), 20u);  // a length over 100 is served as 100
    rapidjson::Document otherPage = getJson(
        "/mobileuser/categorytop/?appname=fendlyn&app=1310&appversion=1.0.0&page=1&lenght=100"
        "&category=2");
    EXPECT_EQ(otherPage["userlist"].Size(), 0u);
    EXPECT_EQ(otherPage["usertop"].GetInt(), 0);
}

TEST_P(LeaderboardTest, ImpossibleReportsAreRefusedAndChangeNothing) {
    report(1, "Ann", 10, 4);
    // Copied into a string because the document holding the name is a temporary that is gone after
    // this statement.
    const std::string before =
        getJson(ClientRequests::categoryTop(install(1), "x", 1, 1))["userlist"][0]["niceName"]
            .GetString();
    struct Case {
        const char* why;
        std::string target;
    };
    const std::string longName(65, 'n');
    // The bad reports for install(1) with level 5 would raise the stored 4 if one got through, and
    // those for install(2) would add a second row. The checks after the loop look for both.
    const Case cases[] = {
        {"level beyond the page (12 levels, 13 is the furthest)",
         ClientRequests::saveTop(install(1), "Ann", 10, 1, 14)},
        {"level beyond the page for a new player",
         ClientRequests::saveTop(install(2), "Bo", 1, 1, 99)},
        {"no such page", ClientRequests::saveTop(install(2), "Bo", 1, 7, 2)},
        {"negative gems", ClientRequests::saveTop(install(1), "Ann", -1, 1, 5)},
        {"nickname over 64 bytes", ClientRequests::saveTop(install(1), longName, 10, 1, 5)},
        {"nickname not UTF-8", ClientRequests::saveTop(install(1), "\xff\xfe", 10, 1, 5)},
        {"level zero", ClientRequests::saveTop(install(1), "Ann", 10, 1, 0)},
        {"no installation id",
         "/saveMobileuserTop/?appname=fendlyn&app=1310&appversion=1.0.0"
         "&goldcoin=1&nicename=Z&gamemodecat=1&gamepointcat=2"},
    };
    for (const Case& c : cases) {
        auto result = server_->get(c.target);
        ASSERT_TRUE(result) << c.why;
        EXPECT_EQ(result->status, 400) << c.why << ": " << result->body;
    }
    rapidjson::Document after = board(1);
    ASSERT_EQ(after["userlist"].Size(), 1u);
    EXPECT_STREQ(after["userlist"][0]["niceName"].GetString(), before.c_str());
    EXPECT_EQ(after["userlist"][0]["gamePoint"].GetInt(), 4);
    EXPECT_EQ(after["userlist"][0]["goldCoin"].GetInt(), 10);

    // 13, one past the last level, is what winning the last level reports.
    report(1, "Ann", 10, 13);
    EXPECT_EQ(board(1)["userlist"][0]["gamePoint"].GetInt(), 13);
}

HEARTHWARD_BOTH_STORES(LeaderboardTest);

}  // namespace
}  // namespace servertest
