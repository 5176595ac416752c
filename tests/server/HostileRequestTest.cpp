// Requests a public server meets that the game never sends: each is refused with a clear 4xx
// whose body is JSON, the connection is closed after it so nothing behind it runs, slow and
// idle clients hold no request from others, and the store is left as it was.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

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

// An error body as the game's client reads it: a JSON object with a reason, in valid UTF-8.
bool isJsonError(const std::string& body) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag>(body.c_str(), body.size());
    return !document.HasParseError() && document.IsObject() && document.HasMember("error") &&
           document["error"].IsString();
}

std::string request(const std::string& method, const std::string& target,
                    const std::string& headers = "Host: x\r\n") {
    return method + " " + target + " HTTP/1.1\r\n" + headers + "\r\n";
}

TEST_P(HostileRequestTest, RefusedWithAClearStatusAndTheStoreUnchanged) {
    ASSERT_TRUE(server_->get(ClientRequests::savePlayer(kInstall, "Ann", 50)));
    ASSERT_TRUE(server_->get(ClientRequests::saveTop(kInstall, "Ann", 50, 1, 3)));
    const std::string before = storeView();

    struct Case {
        const char* what;
        std::string target;
        int status;
    };
    const std::string longQuery = ClientRequests::baseData("") + "&pad=" + std::string(3000, 'a');
    std::string manyParameters = ClientRequests::baseData("");
    for (int i = 0; i < 60; ++i) {
        manyParameters += "&p" + std::to_string(i) + "=1";
    }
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
        {"a long value under a name not in UTF-8", savePlayer("&%ff=" + std::string(600, 'a')),
         400},
    };
    for (const Case& c : cases) {
        auto result = server_->get(c.target);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
        // Reasons are short texts of ours: no paths, no SQL, no stack.
        EXPECT_EQ(result->body.find("sqlite"), std::string::npos) << c.what;
        EXPECT_EQ(result->body.find("/work"), std::string::npos) << c.what;
        EXPECT_TRUE(isJsonError(result->body)) << c.what << ": " << result->body;
    }
    EXPECT_EQ(storeView(), before);
}

TEST_P(HostileRequestTest, RequestsNoGameSendsAreRefusedOnTheWireAndTheConnectionClosed) {
    const std::string before = storeView();
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    std::string manyHeaders = "Host: x\r\n";
    for (int i = 0; i < 40; ++i) {
        manyHeaders += "X-Filler-" + std::to_string(i) + ": 1\r\n";
    }
    const std::string body = "name=fendlyn";
    const std::string smuggled =
        request("GET", ClientRequests::saveTop(kInstall, "Smuggled", 999, 1, 3));
    const std::string report = savePlayer("&goldcoin=5&nicename=Mallory");
    const Case cases[] = {
        {"a write method",
         request("POST", report,
                 "Host: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n") +
             body,
         405},
        {"a body on a GET", request("GET", "/health", "Host: x\r\nContent-Length: 5\r\n") + "hello",
         413},
        {"a chunked GET",
         request("GET", "/health", "Host: x\r\nTransfer-Encoding: chunked\r\n") + "0\r\n\r\n", 413},
        {"too many headers", request("GET", "/health", manyHeaders), 431},
        {"a raw NUL in the address",
         std::string("GET /health?a=b\0c HTTP/1.1\r\nHost: x\r\n\r\n", 39), 400},
        {"a report behind a padded bad request line",
         "GET /health HTTP/1.1" + std::string(64, ' ') + "\r\nHost: x\r\n\r\n" + smuggled, 400},
        {"a report behind a request with two lengths",
         request("GET", "/health", "Host: x\r\nContent-Length: 0\r\nContent-Length: 0\r\n") +
             smuggled,
         400},
        {"two lengths that differ",
         request("GET", "/health", "Host: x\r\nContent-Length: 0\r\nContent-Length: 40\r\n") +
             smuggled,
         400},
        {"two hosts", request("GET", "/health", "Host: x\r\nHost: y\r\n"), 400},
        {"a header line without a colon", request("GET", "/health", "Host: x\r\nNo colon\r\n"),
         400},
        {"an obsolete folded line", request("GET", "/health", "Host: x\r\nX-Folded: a\r\n  b\r\n"),
         400},
        {"a blank before the colon", request("GET", "/health", "Host : x\r\n"), 400},
        {"one header line over 8 KiB",
         request("GET", "/health", "Host: x\r\nX-Big: " + std::string(9000, 'a') + "\r\n"), 431},
        {"HEAD of a report", request("HEAD", report), 405},
        {"an unknown version", "GET /health HTTP/7.1\r\nHost: x\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        RawConnection connection(server_->port());
        connection.send(c.request);
        const std::string answers = connection.readToClose();
        EXPECT_EQ(RawConnection::statusesOf(answers), std::vector<int>{c.status})
            << c.what << ": " << answers;
        const auto bodyAt = answers.find("\r\n\r\n");
        EXPECT_TRUE(bodyAt != std::string::npos && isJsonError(answers.substr(bodyAt + 4)))
            << c.what << ": " << answers;
    }
    EXPECT_EQ(storeView(), before);
}

// Validators no client of ours sends: none names the current answer, so each gets it in full.
TEST_P(HostileRequestTest, OddIfNoneMatchValuesGetThePlainAnswer) {
    const std::string target = ClientRequests::baseData("");
    auto plain = server_->get(target);
    ASSERT_TRUE(plain);
    const std::string tag = plain->get_header_value("ETag");
    ASSERT_GT(tag.size(), 2u);
    const std::string bare = tag.substr(1, tag.size() - 2);
    std::string manyTags;
    while (manyTags.size() < 3500) {
        manyTags += "W/\"" + std::to_string(manyTags.size()) + "\", ";
    }
    const std::string cases[] = {
        "\"a\", \"b\", \"c\"",
        "W/\"a\"",
        "W/" + bare,
        bare,
        "\"" + bare,
        tag + " trailing",
        tag + " " + tag,
        "*, " + tag,
        "W/",
        ",,, ,",
        "\"\"",
        "\"" + std::string(3500, 'x') + "\"",
        std::string(3500, '"'),
        manyTags,
        manyTags + "garbage",
    };
    for (const std::string& value : cases) {
        auto answer = server_->get(target, {{"If-None-Match", value}});
        ASSERT_TRUE(answer) << value.substr(0, 80);
        EXPECT_EQ(answer->status, 200) << value.substr(0, 80);
        EXPECT_EQ(answer->body, plain->body) << value.substr(0, 80);
    }
}

TEST_P(HostileRequestTest, PipelinedRequestsAreAllAnsweredInOrder) {
    for (int count : {3, 10, 100}) {
        std::string stream;
        std::vector<int> expected;
        for (int i = 0; i < count; ++i) {
            const bool last = i == count - 1;
            const std::string headers = last ? "Host: x\r\nConnection: close\r\n" : "Host: x\r\n";
            switch (i % 3) {
                case 0:
                    stream += request("HEAD", "/health", headers);
                    expected.push_back(200);
                    break;
                case 1:
                    stream += request("GET", "/health", headers);
                    expected.push_back(200);
                    break;
                default:
                    stream += request("GET", "/nowhere/" + std::to_string(i), headers);
                    expected.push_back(404);
                    break;
            }
        }
        RawConnection connection(server_->port());
        connection.send(stream);
        EXPECT_EQ(RawConnection::statusesOf(connection.readToClose()), expected) << count;
    }
}

TEST_P(HostileRequestTest, AHeaderFloodIsRefusedWhileItIsStillComing) {
    RawConnection flood(server_->port());
    flood.send("GET /health HTTP/1.1\r\nHost: x\r\n");
    constexpr std::size_t kLimit = 64 << 20;
    const std::size_t sent = flood.flood("X-Flood: " + std::string(1000, 'a') + "\r\n", kLimit);
    EXPECT_LT(sent, kLimit);
    EXPECT_EQ(RawConnection::statusOf(flood.readAnswer()), 431);
    rapidjson::Document health;
    EXPECT_TRUE(ClientAnswers::parsed(server_->get("/health"), health));
}

TEST_P(HostileRequestTest, IdleConnectionsHoldNoRequestOfOthers) {
    server::ApiServer::Options options = LoopbackServer::testOptions();
    options.keepAliveTimeout = std::chrono::seconds(600);
    restartServer(options);
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server_->port()));
    }
    rapidjson::Document health;
    EXPECT_TRUE(ClientAnswers::parsed(server_->get("/health"), health));
    // Answered while every idle connection is still open: none had to be dropped first.
    for (std::size_t i = 0; i < idle.size(); ++i) {
        EXPECT_TRUE(idle[i]->isOpenAndSilent()) << i;
    }
}

TEST_P(HostileRequestTest, ATricklingClientIsCutOffAtItsDeadlineAndOthersAreServed) {
    server::ApiServer::Options options = LoopbackServer::testOptions();
    options.readTimeout = std::chrono::milliseconds(200);
    restartServer(options);
    // Each byte comes well within the deadline; the request as a whole never would.
    const std::string slowRequest =
        request("GET", "/health", "Host: x\r\nX-Pad: " + std::string(400, 'p') + "\r\n");
    RawConnection slow(server_->port());
    const std::size_t sent = slow.trickle(slowRequest, std::chrono::milliseconds(20));
    EXPECT_LT(sent, slowRequest.size());
    const std::string answer = slow.readToClose();
    EXPECT_EQ(RawConnection::statusesOf(answer), std::vector<int>{408}) << answer;
    rapidjson::Document health;
    EXPECT_TRUE(ClientAnswers::parsed(server_->get("/health"), health));
}

TEST_P(HostileRequestTest, ConnectionsBeyondTheCapsAreRefusedAtOnce) {
    struct Case {
        const char* what;
        std::size_t total;
        std::size_t perAddress;
        const char* lastFrom;
        int lastStatus;
    };
    const Case cases[] = {
        {"beyond the cap of one address", 100, 3, "127.0.0.1", 503},
        {"another address under its own cap", 100, 3, "127.0.0.2", 200},
        {"beyond the cap of all", 3, 100, "127.0.0.2", 503},
    };
    for (const Case& c : cases) {
        server::ApiServer::Options options = LoopbackServer::testOptions();
        options.maxConnections = c.total;
        options.maxConnectionsPerAddress = c.perAddress;
        options.keepAliveTimeout = std::chrono::seconds(600);
        restartServer(options);
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(std::make_unique<RawConnection>(server_->port()));
            held.back()->send(request("GET", "/health"));
            ASSERT_EQ(RawConnection::statusOf(held.back()->readAnswer()), 200) << c.what;
        }
        RawConnection last(server_->port(), c.lastFrom);
        last.send(request("GET", "/health", "Host: x\r\nConnection: close\r\n"));
        EXPECT_EQ(RawConnection::statusesOf(last.readToClose()), std::vector<int>{c.lastStatus})
            << c.what;
    }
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

// Behind a load balancer every connection comes from the balancer: the limit keys on the client
// a trusted proxy names in X-Forwarded-For, and a peer nobody trusts cannot name one.
TEST_P(HostileRequestTest, TheLimitKeysOnTheClientATrustedProxyNamesAndNoOneElseCanName) {
    server::ApiServer::Options options = LoopbackServer::testOptions();
    options.ratePerSecond = 1;
    options.rateBurst = 1;
    const auto frozen = std::chrono::steady_clock::now();
    options.clock = [frozen] { return frozen; };
    options.trustedProxies = {"127.0.0.2"};
    restartServer(options);
    struct Case {
        const char* from;
        const char* forwardedFor;  // null: no such header
        int status;
    };
    const Case cases[] = {
        {"127.0.0.2", "198.51.100.1", 200},
        {"127.0.0.2", "198.51.100.1", 429},                // the same client, through the proxy
        {"127.0.0.2", "198.51.100.2", 200},                // another client of the proxy
        {"127.0.0.2", "198.51.100.9, 198.51.100.1", 429},  // the hop nearest the proxy counts
        {"127.0.0.2", nullptr, 200},                       // the proxy's own request
        {"127.0.0.2", "not an address", 429},              // a chain it cannot read: the proxy
        {"127.0.0.3", "203.0.113.5", 200},
        {"127.0.0.3", "203.0.113.6", 429},  // an untrusted peer's header is ignored
    };
    for (const Case& c : cases) {
        RawConnection connection(server_->port(), c.from);
        std::string request = "GET /health HTTP/1.1\r\nHost: test\r\nConnection: close\r\n";
        if (c.forwardedFor) {
            request += std::string("X-Forwarded-For: ") + c.forwardedFor + "\r\n";
        }
        connection.send(request + "\r\n");
        EXPECT_EQ(RawConnection::statusOf(connection.readAnswer()), c.status)
            << c.from << " for " << (c.forwardedFor ? c.forwardedFor : "-");
    }
}

HEARTHWARD_BOTH_STORES(HostileRequestTest);

}  // namespace
}  // namespace servertest
