// Requests a public server meets that the game never sends: each is refused with a clear 4xx
// (a slow client is cut off), the store is left as it was, and the server goes on serving.

#include <gtest/gtest.h>

#include <atomic>

#include "tests/server/ClientAnswers.h"
#include "tests/server/ClientRequests.h"
#include "tests/server/RawConnection.h"
#include "tests/server/StoreTestBase.h"

namespace servertest {
namespace {

const std::string kInstall = "feedfacefeedface";

// The tests take a snapshot with storeView(), send their requests and compare it with a second
// snapshot.
class HostileRequestTest : public StoreTestBase {
protected:
    // Everything a client can read back, plus the one player these requests aim at.
    std::string storeView() {
        // Joins all answers into one text, so a single changed byte in the content, the
        // leaderboard, the settings or the player makes two snapshots differ. A request without an
        // answer leaves its own mark instead of being skipped.
        std::string view;
        for (const std::string& target :
             {ClientRequests::baseData(""), ClientRequests::waves(1, "", false),
              ClientRequests::categoryTop(kInstall, "x", 1, 1), ClientRequests::version(kInstall),
              ClientRequests::appItems(kInstall), ClientRequests::adList()}) {
            auto result = server_->get(target);
            view += result ? result->body : "(no answer)";
        }
        auto player = store_->player(kInstall);
        view += player ? player->nickname + "/" + std::to_string(player->gems) : "(no player)";
        return view;
    }
};

// Appends the tail unescaped, so a case can leave out a parameter, repeat one or send broken
// escapes. ClientRequests::savePlayer could not do this: it would turn %C3 into %25C3.
std::string savePlayer(const std::string& tail) {
    return "/saveMobileuser/?name=fendlyn&app=1310&appversion=1.0.0&installid=" + kInstall + tail;
}

TEST_P(HostileRequestTest, RefusedWithAClearStatusAndTheStoreUnchanged) {
    // Two valid reports come first, so that there is a player with 50 gems and a leaderboard row
    // which a wrongly accepted request would visibly change.
    ASSERT_TRUE(server_->get(ClientRequests::savePlayer(kInstall, "Ann", 50)));
    ASSERT_TRUE(server_->get(ClientRequests::saveTop(kInstall, "Ann", 50, 1, 3)));
    const std::string before = storeView();

    struct Case {
        const char* what;
        std::string target;
        int status;
    };
    // The 3000 extra characters are there to hit the length limit, which has its own status, 414.
    const std::string longQuery = ClientRequests::baseData("") + "&pad=" + std::string(3000, 'a');
    std::string manyParameters = ClientRequests::baseData("");
    // Sixty short parameters add only a few hundred characters, so the refusal comes from their
    // number and not from the length of the query.
    for (int i = 0; i < 60; ++i) {
        manyParameters += "&p" + std::to_string(i) + "=1";
    }
    // Some values sit just past a limit: 2147483648 is 2^31 and 9223372036854775808 is 2^63, each
    // one more than its signed type holds. The plus sign is sent as %2B because a bare one can be
    // read as a space. In the UTF-8 cases %C3 lacks its continuation byte, %C0%AF is a two-byte
    // form of the slash, and %ED%A0%80 encodes the surrogate U+D800.
    const Case cases[] = {
        {"missing parameters", "/tfbasedata/?name=fendlyn&app=1310", 400},
        {"no query at all", "/tflevelmonster/", 400},
        {"missing gems", savePlayer("&nicename=Mallory"), 400},
        {"repeated parameter", savePlayer("&goldcoin=5&goldcoin=9999&nicename=M"), 400},
        {"repeated installation", savePlayer("&goldcoin=5&nicename=M&installid=other123"), 400},
        {"non-numeric number", savePlayer("&goldcoin=abc&nicename=M"), 400},
        {"exponent", savePlayer("&goldcoin=1e3&nicename=M"), 400},
        {"hex", savePlayer("&goldcoin=0x10&nicename=M"), 400},
        {"plus sign", savePlayer("&goldcoin=%2B5&nicename=M"), 400},
        {"empty number", savePlayer("&goldcoin=&nicename=M"), 400},
        {"fraction", ClientRequests::waves(1, "", false) + "&page=1.5", 400},
        {"huge number", savePlayer("&goldcoin=99999999999999999999999999&nicename=M"), 400},
        {"past 64 bits",
         ClientRequests::saveTop(kInstall, "Ann", 50, 1, 3) + "&gamepoint=9223372036854775808",
         400},
        {"past 32 bits", savePlayer("&goldcoin=2147483648&nicename=M"), 400},
        {"negative page",
         "/tflevelmonster/?name=fendlyn&app=1310&vernum=1.0.0&page=-1"
         "&updatetime=&onlygetcount=0",
         400},
        {"SQL in a number", savePlayer("&goldcoin=1;DELETE%20FROM%20players&nicename=M"), 400},
        {"SQL in a time stamp", ClientRequests::baseData("' OR 1=1 --"), 400},
        {"SQL in an installation id",
         "/saveMobileuser/?name=fendlyn&app=1310&appversion=1.0.0&goldcoin=1&nicename=M"
         "&installid=x'%20OR%20'1'='1",
         400},
        {"NUL in a text", savePlayer("&goldcoin=5&nicename=a%00b"), 400},
        {"control character", savePlayer("&goldcoin=5&nicename=a%0Ab"), 400},
        {"invalid UTF-8", savePlayer("&goldcoin=5&nicename=%C3%28"), 400},
        {"overlong UTF-8", savePlayer("&goldcoin=5&nicename=%C0%AF"), 400},
        {"UTF-8 surrogate", savePlayer("&goldcoin=5&nicename=%ED%A0%80"), 400},
        {"broken escape", savePlayer("&goldcoin=5&nicename=%G1"), 400},
        {"cut escape", savePlayer("&goldcoin=5&nicename=ab%4"), 400},
        {"nickname too long", savePlayer("&goldcoin=5&nicename=" + std::string(65, 'x')), 400},
        {"very long query", longQuery, 414},
        {"longer than any request line", longQuery + std::string(9000, 'b'), 414},
        {"too many parameters", manyParameters, 400},
        {"unknown address", "/admin/import?path=/etc", 404},
    };
    for (const Case& c : cases) {
        auto result = server_->get(c.target);
        // Even the worst target must get an answer, not a dropped connection. All cases go to the
        // same server, so each one also shows that it outlived the case before.
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
        // Reasons are short texts of ours: no paths, no SQL, no stack.
        EXPECT_EQ(result->body.find("sqlite"), std::string::npos) << c.what;
        EXPECT_EQ(result->body.find("/work"), std::string::npos) << c.what;
    }
    // Compared once after all cases, so a difference says that some request got through but not
    // which one.
    EXPECT_EQ(storeView(), before);
}

// Writes the bytes to a socket directly, because an HTTP client library would not send requests
// formed like these.
TEST_P(HostileRequestTest, RequestsNoGameSendsAreRefusedOnTheWire) {
    const std::string before = storeView();
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    // With Host and Connection this makes 42 headers. The blank line that ends them is added in
    // the table below.
    std::string manyHeaders = "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
    for (int i = 0; i < 40; ++i) {
        manyHeaders += "X-Filler-" + std::to_string(i) + ": 1\r\n";
    }
    const std::string body = "name=fendlyn";
    // The request with the NUL passes its length, 58, explicitly: built from the pointer alone,
    // the string would stop after "a=b" and the case would send something else.
    const Case cases[] = {
        {"a write method",
         "POST " + savePlayer("&goldcoin=5&nicename=M") +
             " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
             "Content-Length: " +
             std::to_string(body.size()) + "\r\n\r\n" + body,
         405},
        {"a body on a GET",
         "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 5\r\n\r\nhello",
         413},
        {"too many headers", manyHeaders + "\r\n", 431},
        {"a raw NUL in the address",
         std::string("GET /health?a=b\0c HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 58),
         400},
    };
    for (const Case& c : cases) {
        // A new connection for each case, since the server may close the one it refused.
        RawConnection connection(server_->port());
        connection.send(c.request);
        // A status of 0 stands for no status line at all. It is accepted only where 400 is
        // expected, so 405, 413 and 431 must really be answered.
        const int status = RawConnection::statusOf(connection.readAnswer());
        // A refusal is a 4xx; a connection closed at once is one too for a request line httplib
        // cannot read.
        EXPECT_TRUE(status == c.status || (status == 0 && c.status == 400))
            << c.what << ": " << status;
    }
    EXPECT_EQ(storeView(), before);
}

TEST_P(HostileRequestTest, ASlowClientIsCutOffAndOthersAreServed) {
    server::ApiServer::Options options = LoopbackServer::testOptions();
    // Short enough to keep the test quick, since it has to sit through the whole timeout.
    options.readTimeout = std::chrono::milliseconds(200);
    // Restarts before the slow connection is opened; a connection made earlier would belong to the
    // old server.
    restartServer(options);
    RawConnection slow(server_->port());
    slow.send("GET /tfbasedata/?name=fend");  // and nothing more
    rapidjson::Document health;
    // Asked while the slow request is still pending, so one stalled client must not hold up the
    // others.
    EXPECT_TRUE(ClientAnswers::parsed(server_->get("/health"), health));
    // Blocks until the server gives up on the request it never finished reading.
    const std::string answer = slow.readToClose();
    // Either a bare close or a refusal will do; integer division maps any status from 400 to 499
    // to 4.
    EXPECT_TRUE(answer.empty() || RawConnection::statusOf(answer) / 100 == 4) << answer;
    EXPECT_TRUE(ClientAnswers::parsed(server_->get("/health"), health));
}

TEST_P(HostileRequestTest, EachAddressIsHeldToItsRate) {
    // The limiter's time stands still until the test moves it, so the counts below do not depend
    // on how fast the machine is. The clock holds its own share of the pointer, so it stays valid
    // as long as the server keeps the clock.
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    server::ApiServer::Options options = LoopbackServer::testOptions();
    // Three requests may come at once, and after that two more for each second that passes.
    options.ratePerSecond = 2;
    options.rateBurst = 3;
    options.clock = [now] { return *now; };
    restartServer(options);
    auto status = [&] {
        auto result = server_->get("/health");
        return result ? result->status : 0;
    };
    EXPECT_EQ(status(), 200);
    EXPECT_EQ(status(), 200);
    EXPECT_EQ(status(), 200);
    auto refused = server_->get("/health");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    // The next token is half a second away, but the header counts whole seconds, so it says 1 and
    // not 0.
    EXPECT_EQ(refused->get_header_value("Retry-After"), "1");
    *now += std::chrono::milliseconds(500);  // one token back at 2 a second
    // Half a second at 2 a second earns exactly one token; this request spends it and the next is
    // refused.
    EXPECT_EQ(status(), 200);
    EXPECT_EQ(status(), 429);
    *now += std::chrono::seconds(60);  // refills to the burst, no further
    // Sixty seconds would earn 120 tokens, but the burst of 3 caps them, so the fourth request is
    // refused again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(status(), 200) << i;
    }
    EXPECT_EQ(status(), 429);
}

HEARTHWARD_BOTH_STORES(HostileRequestTest);

}  // namespace
}  // namespace servertest
