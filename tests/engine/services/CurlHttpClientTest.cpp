/*
 * Runs a curl-backed HTTP client against a real server on the loopback interface and checks what
 * its callbacks report. A request's callback appends to a list in the fixture, and it runs on the
 * test's own thread when that thread drains the main-thread queue, so the list needs no lock. The
 * request path selects the server's reply, from plain bodies to redirects, refusals and handlers
 * held on a gate. Tests wait for a number of completions before they index the list, because
 * reading it sooner would go past its end.
 */
#include "engine/services/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "tests/engine/assets/TemporaryDirectory.h"
#include "tests/engine/services/LoopbackHttpServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Spins until `done` holds. The deadline only keeps a broken build from hanging; no test
// measures time.
template <typename Condition>
bool eventually(Condition done) {
    auto deadline = std::chrono::steady_clock::now() + 60s;
    // The condition is evaluated before the clock, and again on each turn, so a caller may put
    // work in it, as deliveredAtLeast does with the queue.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// Holds server handlers until the test lets them go.
class Gate {
public:
    // The predicate covers both spurious wakeups and a gate opened before the handler got here, in
    // which case the wait returns at once. Nothing closes the gate again.
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void open() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        // Wakes all waiters, since two handlers can be held at once, and does so after the lock is
        // released so that they need not block on it again.
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// A real HTTP server on the loopback interface; records the paths in the order they arrive.
class LoopbackServer {
public:
    // The server starts accepting threads in its own constructor, and the lambda they call uses
    // the other members, so those must already be constructed by then.
    LoopbackServer() : server_([this](const std::string& path) { return answer(path); }) {}
    // This body runs before the members are destroyed. The server's destructor joins its handler
    // threads, and one still blocked on the gate would make that join wait forever.
    ~LoopbackServer() { gate_.open(); }

    std::string url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(server_.port()) + path;
    }
    int connections() const { return server_.connections(); }
    // "/redirect" answers with a redirect to this address.
    void redirectTo(const std::string& location) {
        std::lock_guard<std::mutex> lock(mutex_);
        redirect_ = location;
    }
    // Returns a copy taken under the lock, because handler threads may append while the test is
    // comparing.
    std::vector<std::string> arrivals() {
        std::lock_guard<std::mutex> lock(mutex_);
        return arrivals_;
    }
    Gate& gate() { return gate_; }

private:
    using Reply = services_test::LoopbackHttpServer::Reply;

    // Runs on the server's connection threads, possibly several at a time. The path is logged
    // before a reply is chosen, so a test can see that a held request has arrived while its answer
    // is still pending.
    Reply answer(const std::string& path) {
        {
            // The lock ends with this block. Keeping it while waiting on the gate would block
            // arrivals(), which tests poll before they open the gate.
            std::lock_guard<std::mutex> lock(mutex_);
            arrivals_.push_back(path);
        }
        if (path == "/hello") {
            return {200, "world"};
        }
        // "/kept/1" answers "1". The final true is keepAlive, which leaves the connection open for
        // another request.
        if (path.starts_with("/kept/")) {
            return {200, path.substr(6), false, "", "", true};
        }
        if (path == "/redirect") {
            std::lock_guard<std::mutex> lock(mutex_);
            return {302, "", false, redirect_};
        }
        // "/busy/7" sends the header "Retry-After: 7"; the text after the prefix is passed on
        // unchecked, so a test can supply malformed values too.
        if (path.starts_with("/busy/")) {
            return {429, "later", false, "", "Retry-After: " + path.substr(6) + "\r\n"};
        }
        if (path.starts_with("/sized/")) {
            return {200, std::string(std::stoul(path.substr(7)), 'x')};
        }
        // Sent without a length: "/chunked/5000" goes out as nine chunks of 512 bytes and one of
        // 392.
        if (path.starts_with("/chunked/")) {
            return {200, std::string(std::stoul(path.substr(9)), 'y'), true};
        }
        if (path.starts_with("/held/")) {
            gate_.wait();
            return {200, path.substr(6)};
        }
        return {404, "nope"};
    }

    std::mutex mutex_;
    std::vector<std::string> arrivals_;
    std::string redirect_;
    Gate gate_;
    // Last, so that it stops (and joins its handlers) before the gate and the log go.
    services_test::LoopbackHttpServer server_;
};

class CurlHttpClientTest : public ::testing::Test {
protected:
    // The callback captures the fixture, so a client must not outlive it. Tests keep the client as
    // a local, which is destroyed before the fixture's members.
    HttpRequest request(const std::string& path, const std::string& tag) {
        return {server_.url(path), tag, [this](const HttpResponse& r) { responses_.push_back(r); }};
    }
    // Runs the main-thread queue until `count` completions have been delivered.
    bool deliveredAtLeast(std::size_t count) {
        // Draining and checking share one condition, since completions reach the list through
        // runPending alone. More than `count` may arrive in one pass.
        return eventually([&] {
            queue_.runPending();
            return responses_.size() >= count;
        });
    }

    LoopbackServer server_;
    MainThreadQueue queue_;
    std::vector<HttpResponse> responses_;
};

TEST_F(CurlHttpClientTest, CompletionArrivesThroughTheMainThreadQueue) {
    CurlHttpClient client(queue_);
    client.send(request("/hello", "greeting"));
    // Waits for the completion to be queued without running it, so that the next check can tell
    // queuing from delivery.
    ASSERT_TRUE(eventually([&] { return !queue_.empty(); }));
    EXPECT_TRUE(responses_.empty());  // nothing runs until the main thread takes it

    queue_.runPending();
    ASSERT_EQ(responses_.size(), 1u);
    const HttpResponse& r = responses_[0];
    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(r.responseCode, 200);
    EXPECT_EQ(r.body, "world");
    EXPECT_EQ(r.tag, "greeting");
    EXPECT_EQ(r.url, server_.url("/hello"));
    EXPECT_EQ(r.errorText, "");
}

TEST_F(CurlHttpClientTest, RequestsOneAfterAnotherShareTheServersOpenConnection) {
    CurlHttpClient client(queue_);
    // Each response is awaited before the next request goes out, so the kept connection is idle
    // and can be reused. The third request uses send, which shows that both ways of sending draw
    // on the same connection.
    client.sendImmediate(request("/kept/1", "first"));
    ASSERT_TRUE(deliveredAtLeast(1));
    client.sendImmediate(request("/kept/2", "second"));
    ASSERT_TRUE(deliveredAtLeast(2));
    client.send(request("/kept/3", "third"));
    ASSERT_TRUE(deliveredAtLeast(3));

    EXPECT_EQ(responses_[0].body, "1");
    EXPECT_EQ(responses_[1].body, "2");
    EXPECT_EQ(responses_[2].body, "3");
    EXPECT_EQ(server_.connections(), 1);
}

TEST_F(CurlHttpClientTest, StatusOutsideTwoHundredsIsNotASuccess) {
    CurlHttpClient client(queue_);
    client.sendImmediate(request("/missing", "m"));
    ASSERT_TRUE(deliveredAtLeast(1));
    EXPECT_FALSE(responses_[0].succeeded);
    EXPECT_EQ(responses_[0].responseCode, 404);
    EXPECT_EQ(responses_[0].body, "nope");
    EXPECT_NE(responses_[0].errorText.find("404"), std::string::npos);
}

// A refusing server's wait is read in seconds and bounded; its date form, or none, reads as -1.
TEST_F(CurlHttpClientTest, ARefusalCarriesTheWaitTheServerAskedFor) {
    const std::pair<std::string, int> cases[] = {
        {"/busy/7", 7},
        {"/busy/99999", 3600},
        {"/busy/Wed,%2021%20Oct%202015%2007:28:00%20GMT", -1},
        {"/busy/-3", -1},
        {"/hello", -1},
    };
    CurlHttpClient client(queue_);
    for (const auto& [path, seconds] : cases) {
        // Immediate requests may finish in any order, so the path doubles as the tag by which the
        // response is found below.
        client.sendImmediate(request(path, path));
    }
    ASSERT_TRUE(deliveredAtLeast(std::size(cases)));
    for (const auto& [path, seconds] : cases) {
        const auto found = std::find_if(responses_.begin(), responses_.end(),
                                        [&](const HttpResponse& r) { return r.tag == path; });
        ASSERT_NE(found, responses_.end()) << path;
        EXPECT_EQ(found->retryAfterSeconds, seconds) << path;
    }
}

TEST_F(CurlHttpClientTest, RefusedConnectionFailsWithoutAStatus) {
    CurlHttpClient client(queue_);
    client.send({"http://127.0.0.1:1/", "refused",
                 [this](const HttpResponse& r) { responses_.push_back(r); }});
    ASSERT_TRUE(deliveredAtLeast(1));
    EXPECT_FALSE(responses_[0].succeeded);
    // The code stays 0 because no HTTP status line was ever received.
    EXPECT_EQ(responses_[0].responseCode, 0);
    EXPECT_FALSE(responses_[0].errorText.empty());
    EXPECT_EQ(responses_[0].tag, "refused");
}

TEST_F(CurlHttpClientTest, BodyBeyondTheBoundFails) {
    CurlHttpClient::Limits limits;
    limits.maxBodyBytes = 1024;
    CurlHttpClient client(queue_, limits);
    struct Case {
        const char* path;
        bool fits;
    };
    // The bound is inclusive: 1024 bytes pass and 1025 fail. The sized replies announce their
    // length up front, while the chunked ones do not, so there the excess shows only as data
    // arrives.
    const Case cases[] = {{"/sized/1024", true},
                          {"/sized/1025", false},
                          {"/chunked/1024", true},
                          {"/chunked/5000", false}};
    for (const Case& c : cases) {
        client.send(request(c.path, c.path));
    }
    ASSERT_TRUE(deliveredAtLeast(4));
    // Responses can be matched to cases by index because requests given to send run one after
    // another.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(responses_[i].tag, cases[i].path);
        EXPECT_EQ(responses_[i].succeeded, cases[i].fits);
        if (cases[i].fits) {
            EXPECT_EQ(responses_[i].body.size(), 1024u);
        } else {
            EXPECT_TRUE(responses_[i].body.empty());
            EXPECT_NE(responses_[i].errorText.find("larger than 1024"), std::string::npos);
        }
    }
}

TEST_F(CurlHttpClientTest, TransferThatTakesTooLongFails) {
    CurlHttpClient::Limits limits;
    // The gate stays shut for the whole test, so this timeout is what ends the transfer. The
    // handler is released later, when the fixture is destroyed.
    limits.totalTimeout = 200ms;
    CurlHttpClient client(queue_, limits);
    client.send(request("/held/late", "slow"));
    ASSERT_TRUE(deliveredAtLeast(1));
    EXPECT_FALSE(responses_[0].succeeded);
    EXPECT_TRUE(responses_[0].body.empty());
    EXPECT_FALSE(responses_[0].errorText.empty());
}

TEST_F(CurlHttpClientTest, QueuedRequestsRunInOrderAndImmediateOnesBesideThem) {
    CurlHttpClient client(queue_);
    client.send(request("/held/first", "first"));
    client.send(request("/hello", "second"));
    // Waiting for the first arrival fixes the order of the log; otherwise the immediate request
    // could reach the server ahead of it.
    ASSERT_TRUE(eventually([&] { return server_.arrivals().size() == 1; }));

    client.sendImmediate(request("/sized/3", "immediate"));
    ASSERT_TRUE(deliveredAtLeast(1));
    EXPECT_EQ(responses_[0].tag, "immediate");
    // The second queued request waits behind the first, which the server still holds.
    EXPECT_EQ(server_.arrivals(), (std::vector<std::string>{"/held/first", "/sized/3"}));

    server_.gate().open();
    ASSERT_TRUE(deliveredAtLeast(3));
    EXPECT_EQ(responses_[1].tag, "first");
    EXPECT_EQ(responses_[1].body, "first");
    EXPECT_EQ(responses_[2].tag, "second");
}

TEST_F(CurlHttpClientTest, AnImmediateRequestRunsBesideAnImmediateOneTheServerHolds) {
    CurlHttpClient client(queue_);
    client.sendImmediate(request("/hello", "first"));
    ASSERT_TRUE(deliveredAtLeast(1));
    client.sendImmediate(request("/held/slow", "held"));
    // The count of two includes the finished "/hello", so this returns once the held request has
    // reached its handler.
    ASSERT_TRUE(eventually([&] { return server_.arrivals().size() == 2; }));

    client.sendImmediate(request("/sized/3", "beside"));
    ASSERT_TRUE(deliveredAtLeast(2));
    EXPECT_EQ(responses_[1].tag, "beside");
    server_.gate().open();
    ASSERT_TRUE(deliveredAtLeast(3));
    EXPECT_EQ(responses_[2].tag, "held");
    EXPECT_EQ(responses_[2].body, "slow");
}

TEST_F(CurlHttpClientTest, DestroyingTheClientAbortsTransfersWithoutCallingBack) {
    {
        CurlHttpClient client(queue_);
        client.send(request("/held/queued", "queued"));
        client.sendImmediate(request("/held/immediate", "immediate"));
        client.send(request("/hello", "never sent"));
        // Both held requests must have reached the server before the client goes, so that its
        // destructor meets running transfers, one of each kind, with a third request still queued.
        ASSERT_TRUE(eventually([&] { return server_.arrivals().size() == 2; }));
    }
    // The queue outlives the client, so a completion left in it would run here and show up in the
    // list.
    queue_.runPending();
    EXPECT_TRUE(responses_.empty());
    EXPECT_EQ(server_.arrivals().size(), 2u);
}

// Other protocols would read local files or talk to any service on any port.
TEST_F(CurlHttpClientTest, OnlyHttpAndHttpsAreFetched) {
    assets_test::TemporaryDirectory files;
    const std::string secret = files.write("secret.txt", "local secret");
    server_.redirectTo("file://" + secret);
    struct Case {
        const char* name;
        std::string url;
        int connections;  // how many the loopback server may see
    };
    // The non-file addresses aim at the loopback server's own port, so a client that tried them
    // would raise its connection count. The upper-case scheme checks that the letter case makes no
    // difference. The redirect is expected to connect once, for its first hop over HTTP.
    const std::vector<Case> cases = {
        {"file", "file://" + secret, 0},
        {"ftp", server_.url("/", "ftp"), 0},
        {"dict", server_.url("/d:x", "dict"), 0},
        {"gopher", server_.url("/", "gopher"), 0},
        {"telnet", server_.url("/", "TELNET"), 0},
        {"redirect to a file", server_.url("/redirect"), 1},
    };
    // Keeps a client that did talk to the server from waiting long for an answer it never gets.
    CurlHttpClient::Limits limits;
    limits.totalTimeout = 5s;
    CurlHttpClient client(queue_, limits);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing makes index 0 this case's response. Nothing from the previous case can still
        // arrive, as its single completion was already awaited.
        responses_.clear();
        // The server's count runs on across cases, so the difference is what belongs to this one.
        const int before = server_.connections();
        client.send({c.url, c.name, [this](const HttpResponse& r) { responses_.push_back(r); }});
        ASSERT_TRUE(deliveredAtLeast(1));
        EXPECT_FALSE(responses_[0].succeeded);
        EXPECT_EQ(responses_[0].body.find("secret"), std::string::npos) << responses_[0].body;
        EXPECT_FALSE(responses_[0].errorText.empty());
        EXPECT_EQ(server_.connections() - before, c.connections);
    }
    EXPECT_EQ(server_.arrivals(), std::vector<std::string>{"/redirect"});
}

}  // namespace
}  // namespace engine
