// Every endpoint the game calls, asked exactly as its web client asks, with the answers read the
// way its parsers read them: a member counts only when it has the type the parser accepts.

#include <gtest/gtest.h>

#include "server/ClientSettings.h"
#include "server/ContentLoader.h"
#include "tests/server/ClientAnswers.h"
#include "tests/server/ClientRequests.h"
#include "tests/server/StoreTestBase.h"

namespace servertest {
namespace {

// Reports are stored under this id, so a test must look a player up by the same text it sent.
const std::string kInstall = "0123456789abcdef0123456789abcdef";

// The tests change settings through store_ and read the effect through server_, which answers from
// the same store.
class EndpointAnswersTest : public StoreTestBase {};

TEST_P(EndpointAnswersTest, BaseDataListsEveryShippedRowWithTheClientsTypes) {
    rapidjson::Document answer;
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::baseData("")), answer));

    // The expected row counts come from the bundled content, so adding a row to these four tables
    // needs no change in the loop below.
    const server::ContentSet shipped = server::ContentLoader::bundled();
    struct List {
        const char* member;
        const ClientAnswers::Members& members;
        const server::ContentTable& table;
    };
    for (const List& list :
         {List{"tfpagelist", ClientAnswers::page(), server::ContentTable::pages()},
          List{"tflevellist", ClientAnswers::level(), server::ContentTable::levels()},
          List{"tftowerlist", ClientAnswers::tower(), server::ContentTable::towers()},
          List{"tfmonsterlist", ClientAnswers::monster(), server::ContentTable::monsters()}}) {
        // rapidjson asserts when Size() is called on something other than an array. Checking the
        // type first makes a wrong answer fail this test and not end the whole run.
        ASSERT_TRUE(answer[list.member].IsArray()) << list.member;
        const auto& rows = answer[list.member];
        EXPECT_EQ(rows.Size(), shipped.rows(list.table).size()) << list.member;
        for (const auto& row : rows.GetArray()) {
            EXPECT_TRUE(ClientAnswers::readable(row, list.members)) << list.member;
        }
    }
    // Whole numbers in number members still carry a fraction: the bat flies at offset 12.0.
    const auto& bat = answer["tfmonsterlist"][4];
    // The row is picked by position, so its code is checked first: if the shipped order changes,
    // this line says so before the offsets are compared with another monster's.
    EXPECT_STREQ(bat["monsterCode"].GetString(), "bat");
    EXPECT_TRUE(bat["monsterOffsety"].IsDouble());
    EXPECT_DOUBLE_EQ(bat["monsterOffsety"].GetDouble(), 12.0);
    EXPECT_DOUBLE_EQ(bat["bulletOffsety"].GetDouble(), 0.6);
}

TEST_P(EndpointAnswersTest, WavePagesAndTheirCountUseTheClientsMembers) {
    rapidjson::Document count;
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::waves(1, "", true)), count));
    ASSERT_TRUE(count["totalcount"].IsInt());
    // The number of wave rows is fixed here and again for the page below, so both change when
    // waves are added or removed.
    EXPECT_EQ(count["totalcount"].GetInt(), 153);

    rapidjson::Document page;
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::waves(1, "", false)), page));
    ASSERT_TRUE(page["tflevemonstelist"].IsArray());
    EXPECT_EQ(page["tflevemonstelist"].Size(), 153u);
    for (const auto& row : page["tflevemonstelist"].GetArray()) {
        ASSERT_TRUE(ClientAnswers::readable(row, ClientAnswers::wave()));
    }
    // The first wave row is scaled 1.0: written "1.0", which the client reads; "1" it would not.
    auto found = server_->get(ClientRequests::waves(1, "", false, 1));
    ASSERT_TRUE(found);
    EXPECT_NE(found->body.find("\"monsterScale\":1.0"), std::string::npos) << found->body;
    // The token comes before the rows, so that the next page can be asked for before they are read.
    EXPECT_LT(found->body.find("\"requestTime\":"), found->body.find("\"tflevemonstelist\":"))
        << found->body;

    // Pages hold 500 rows by default, so the first one takes all 153 and the second starts past
    // the end. That is still a 200 answer with an empty array, which is how a client following the
    // pages learns that it is done.
    rapidjson::Document past;
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::waves(2, "", false)), past));
    EXPECT_EQ(past["tflevemonstelist"].Size(), 0u);
}

TEST_P(EndpointAnswersTest, VersionCheckAnswersTheConfigurationTheOperatorSet) {
    // Reads the stored configuration, changes three members and stores it again, so the others
    // stay: versionNumber is still answered below. The last entry has '=' inside its value and
    // must be split at the first one only, giving "startnum=2&addnum=4".
    store_->setSetting(server::ClientSettings::kVersion,
                       server::ClientSettings::withVersionValues(
                           *store_->setting(server::ClientSettings::kVersion),
                           {"openScreen=1", "appShareUrl=https://example.org/get",
                            "stringExtend6=startnum=2&addnum=4"}));
    rapidjson::Document answer;
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::version(kInstall)), answer));
    ASSERT_TRUE(answer["versions"].IsArray());
    ASSERT_EQ(answer["versions"].Size(), 1u);
    EXPECT_TRUE(ClientAnswers::readable(answer["versions"][0], ClientAnswers::versions()));
    EXPECT_TRUE(ClientAnswers::readable(answer["versionconfig"], ClientAnswers::versionConfig()));
    // The value was given as the text "1" but has to be answered as an integer.
    EXPECT_EQ(answer["versionconfig"]["openScreen"].GetInt(), 1);
    EXPECT_STREQ(answer["versions"][0]["appShareUrl"].GetString(), "https://example.org/get");
    EXPECT_STREQ(answer["versions"][0]["versionNumber"].GetString(), "1.0.0");
    EXPECT_STREQ(answer["versionconfig"]["stringExtend6"].GetString(), "startnum=2&addnum=4");
}

TEST_P(EndpointAnswersTest, AppItemsAndAdvertsAreServedAsSet) {
    // Both lists are asked for before anything is set: a list with no entries must still be an
    // array, not null or left out.
    rapidjson::Document empty;
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::appItems(kInstall)), empty));
    ASSERT_TRUE(empty["itemlist"].IsArray());
    EXPECT_EQ(empty["itemlist"].Size(), 0u);
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::adList()), empty));
    ASSERT_TRUE(empty["adlist"].IsArray());
    EXPECT_EQ(empty["adlist"].Size(), 0u);

    // Builds an item from the very list readable() checks, so a member added there is covered here
    // too. An Integer member a and a Text member b give {"a":1,"b":"x"}; the size test leaves out
    // the comma only while the text is still the opening brace.
    std::string item = "{";
    for (const auto& [name, type] : ClientAnswers::appItem()) {
        item += (item.size() > 1 ? "," : "") + ("\"" + name + "\":") +
                (type == ClientAnswers::Type::Integer ? "1" : "\"x\"");
    }
    item += "}";
    store_->setSetting(server::ClientSettings::kAppItems,
                       server::ClientSettings::checkedList(
                           "[" + item + "]", server::ClientSettings::appItemMembers()));
    // Two adverts of different types: the client's own request gets both in the order set, and the
    // request with advtype=5 further down gets only the second.
    store_->setSetting(server::ClientSettings::kAdverts,
                       server::ClientSettings::checkedList(
                           R"([{"id":1,"name":"a","advType":3},{"id":2,"name":"b","advType":5}])",
                           server::ClientSettings::advertMembers()));

    rapidjson::Document items;
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::appItems(kInstall)), items));
    ASSERT_EQ(items["itemlist"].Size(), 1u);
    EXPECT_TRUE(ClientAnswers::readable(items["itemlist"][0], ClientAnswers::appItem()));

    rapidjson::Document adverts;
    ASSERT_TRUE(ClientAnswers::parsed(server_->get(ClientRequests::adList()), adverts));
    ASSERT_EQ(adverts["adlist"].Size(), 2u);
    EXPECT_STREQ(adverts["adlist"][1]["name"].GetString(), "b");
    rapidjson::Document onlyFive = getJson("/ad/list/?advtype=5&app=1310&type=2&language=en");
    ASSERT_EQ(onlyFive["adlist"].Size(), 1u);
    EXPECT_EQ(onlyFive["adlist"][0]["id"].GetInt(), 2);
}

TEST_P(EndpointAnswersTest, PlayerReportsAreStoredByInstallation) {
    // The name has spaces and a character of several bytes, so it comes back unchanged only if the
    // client's encoding and the server's decoding agree.
    rapidjson::Document answer;
    ASSERT_TRUE(ClientAnswers::parsed(
        server_->get(ClientRequests::savePlayer(kInstall, "Ann Lee 李", 200)), answer));
    auto stored = store_->player(kInstall);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->nickname, "Ann Lee 李");
    EXPECT_EQ(stored->gems, 200);
    EXPECT_EQ(stored->appVersion, "1.0.0");

    ASSERT_TRUE(ClientAnswers::parsed(
        server_->get(ClientRequests::savePlayer(kInstall, "Ann", 150)), answer));
    // The second report has fewer gems than the first, 150 after 200, and still replaces it: the
    // latest report counts, not the highest.
    EXPECT_EQ(store_->player(kInstall)->gems, 150);
    EXPECT_EQ(store_->player(kInstall)->nickname, "Ann");
}

TEST_P(EndpointAnswersTest, LeaderboardAnswersTheClientsMembers) {
    // This only requires an answer; that the report was stored is shown by the one entry in the
    // list below. Level 4 and 120 gems differ so that swapped members would be noticed in
    // gamePoint and goldCoin.
    ASSERT_TRUE(server_->get(ClientRequests::saveTop(kInstall, "Ann", 120, 1, 4)));
    rapidjson::Document answer;
    ASSERT_TRUE(ClientAnswers::parsed(
        server_->get(ClientRequests::categoryTop(kInstall, "Ann", 1, 4)), answer));
    ASSERT_TRUE(answer["usertop"].IsInt());
    EXPECT_EQ(answer["usertop"].GetInt(), 1);
    ASSERT_TRUE(answer["userlist"].IsArray());
    ASSERT_EQ(answer["userlist"].Size(), 1u);
    EXPECT_TRUE(ClientAnswers::readable(answer["userlist"][0], ClientAnswers::userTop()));
    EXPECT_EQ(answer["userlist"][0]["gamePoint"].GetInt(), 4);
    EXPECT_EQ(answer["userlist"][0]["goldCoin"].GetInt(), 120);
    EXPECT_STREQ(answer["userlist"][0]["niceName"].GetString(), "Ann");
}

TEST_P(EndpointAnswersTest, HealthAndUnknownAddresses) {
    rapidjson::Document health;
    // Going through parsed() means that the health answer, too, must be a JSON object with a
    // "requestTime".
    ASSERT_TRUE(ClientAnswers::parsed(server_->get("/health"), health));
    EXPECT_STREQ(health["status"].GetString(), "ok");
    // Uses getJson() with the expected status because parsed() accepts nothing but 200. Even an
    // unknown address gets a JSON object with a text under "error".
    rapidjson::Document missing = getJson("/nothing/here/?a=1", 404);
    ASSERT_TRUE(missing.IsObject());
    EXPECT_TRUE(missing["error"].IsString());
}

// TEST_P bodies run only with the parameters their suite is instantiated with. This line covers
// the whole suite, so a new TEST_P above needs nothing more.
HEARTHWARD_BOTH_STORES(EndpointAnswersTest);

}  // namespace
}  // namespace servertest
