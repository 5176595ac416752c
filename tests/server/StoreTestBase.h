#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "server/Store.h"
#include "tests/server/LoopbackServer.h"
#include "tests/server/TestDatabase.h"

namespace servertest {

// One suite, both stores: every test that takes this base runs on SQLite and on PostgreSQL,
// against a freshly seeded store behind a loopback server.
class StoreTestBase : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;

    // GET through the loopback server; the body as a JSON document (null when it is not JSON).
    rapidjson::Document getJson(const std::string& target, int expectedStatus = 200);
    void restartServer(server::ApiServer::Options options = LoopbackServer::testOptions());

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<server::Store> store_;
    std::unique_ptr<LoopbackServer> server_;
};

std::string storeName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace servertest

#define HEARTHWARD_BOTH_STORES(Suite)                                                  \
    INSTANTIATE_TEST_SUITE_P(Stores, Suite, ::testing::Values("sqlite", "postgresql"), \
                             ::servertest::storeName)
