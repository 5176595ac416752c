/*
 * Sets up what a store test stands on: a test database, a seeded store opened from it, and a
 * loopback server over that store. Each layer depends on the one before, so they are built in that
 * order and released in reverse.
 */
#include "tests/server/StoreTestBase.h"

#include "server/StoreSeeder.h"

namespace servertest {

std::string storeName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

void StoreTestBase::SetUp() {
    if (!TestDatabase::available(GetParam())) {
        GTEST_SKIP() << "no PostgreSQL test cluster (HEARTHWARD_TEST_POSTGRES_URL)";
    }
    database_ = std::make_unique<TestDatabase>(GetParam());
    store_ = database_->open();
    server::StoreSeeder::seedIfNew(*store_);
    server_ = std::make_unique<LoopbackServer>(*store_);
}

void StoreTestBase::TearDown() {
    server_.reset();
    store_.reset();
    database_.reset();
}

void StoreTestBase::restartServer(server::ApiServer::Options options) {
    // The old server is gone before its successor starts. The store stays open, so its data
    // outlives the restart, but the port may change.
    server_.reset();
    server_ = std::make_unique<LoopbackServer>(*store_, std::move(options));
}

rapidjson::Document StoreTestBase::getJson(const std::string& target, int expectedStatus) {
    rapidjson::Document document;
    auto result = server_->get(target);
    if (!result) {
        ADD_FAILURE() << "no answer to " << target;
        return document;
    }
    EXPECT_EQ(result->status, expectedStatus) << target << " -> " << result->body;
    document.Parse(result->body.c_str(), result->body.size());
    return document;
}

}  // namespace servertest
