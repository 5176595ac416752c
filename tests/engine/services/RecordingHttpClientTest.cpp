/*
 * Checks the in-memory HTTP client that other tests use in place of a network. Requests are
 * recorded in order and the test plays the server, answering them by their index in that record.
 * An answer only posts a completion to the queue, so callbacks run when the queue does. The last
 * test covers the default shared client, which posts to the Director's queue instead of the
 * fixture's.
 */
#include "engine/services/RecordingHttpClient.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Director.h"
#include "engine/base/MainThreadQueue.h"

namespace engine {
namespace {

class RecordingHttpClientTest : public ::testing::Test {
protected:
    HttpRequest request(const std::string& url, const std::string& tag) {
        return {url, tag, [this](const HttpResponse& r) { responses_.push_back(r); }};
    }

    MainThreadQueue queue_;
    // Has to follow `queue_`, which it is constructed with; members are initialised in declaration
    // order.
    RecordingHttpClient client_{queue_};
    std::vector<HttpResponse> responses_;
};

TEST_F(RecordingHttpClientTest, RemembersEveryRequestWithItsMode) {
    client_.send(request("http://a/1", "version"));
    client_.sendImmediate(request("http://a/2", "tflevelmonster"));
    ASSERT_EQ(client_.sent().size(), 2u);
    EXPECT_EQ(client_.sent()[0].request.url, "http://a/1");
    EXPECT_FALSE(client_.sent()[0].immediate);
    EXPECT_TRUE(client_.sent()[1].immediate);
    EXPECT_EQ(client_.pendingCount(), 2u);
    // The result is an index into sent(), ready to be passed to respond(); an unknown tag gives an
    // empty optional.
    EXPECT_EQ(client_.findPending("tflevelmonster"), 1u);
    EXPECT_EQ(client_.findPending("adlist"), std::nullopt);
}

TEST_F(RecordingHttpClientTest, AnswersTravelThroughTheQueue) {
    client_.send(request("http://a/1", "version"));
    ASSERT_TRUE(client_.respond(0, 200, "{}"));
    EXPECT_TRUE(responses_.empty());
    // The request stops being pending when it is answered, even though its callback has not run
    // yet.
    EXPECT_EQ(client_.pendingCount(), 0u);

    queue_.runPending();
    ASSERT_EQ(responses_.size(), 1u);
    EXPECT_TRUE(responses_[0].succeeded);
    EXPECT_EQ(responses_[0].body, "{}");
    EXPECT_EQ(responses_[0].tag, "version");
    EXPECT_EQ(responses_[0].url, "http://a/1");
}

TEST_F(RecordingHttpClientTest, FailuresAreNotSuccesses) {
    client_.send(request("u", "a"));
    client_.send(request("u", "b"));
    client_.send(request("u", "c"));
    // Indices do not shift as requests are answered: 0, 1 and 2 still name the requests in sending
    // order. The 204 shows that an empty body can be a success.
    client_.respond(0, 500, "oops");
    client_.failTransport(1, "no network");
    client_.respond(2, 204, "");
    queue_.runPending();
    ASSERT_EQ(responses_.size(), 3u);
    EXPECT_FALSE(responses_[0].succeeded);
    EXPECT_EQ(responses_[0].responseCode, 500);
    EXPECT_FALSE(responses_[1].succeeded);
    EXPECT_EQ(responses_[1].responseCode, 0);
    EXPECT_EQ(responses_[1].errorText, "no network");
    EXPECT_TRUE(responses_[2].succeeded);
}

TEST_F(RecordingHttpClientTest, ARequestIsAnsweredOnlyOnce) {
    client_.send(request("u", "a"));
    EXPECT_TRUE(client_.respond(0, 200, "x"));
    // A repeated answer, a late failure and an index past the end are all turned down by returning
    // false, and none of them queues a second completion.
    EXPECT_FALSE(client_.respond(0, 200, "y"));
    EXPECT_FALSE(client_.failTransport(0, "late"));
    EXPECT_FALSE(client_.respond(7, 200, "none"));
    queue_.runPending();
    EXPECT_EQ(responses_.size(), 1u);
}

TEST(HttpClientInstanceTest, DefaultRecordsAndDeliversThroughTheDirectorsQueue) {
    HttpClient::setInstance(nullptr);
    auto* client = dynamic_cast<RecordingHttpClient*>(&HttpClient::getInstance());
    ASSERT_NE(client, nullptr);
    bool called = false;
    // The callback refers to a local variable, so the shared queue has to be run before the test
    // returns.
    client->send({"u", "t", [&called](const HttpResponse&) { called = true; }});
    client->respond(0, 200, "");
    MainThreadQueue& queue = Director::getInstance().getMainThreadQueue();
    EXPECT_FALSE(queue.empty());
    queue.runPending();
    EXPECT_TRUE(called);
    HttpClient::setInstance(nullptr);
}

}  // namespace
}  // namespace engine
