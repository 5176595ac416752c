#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Director.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/HttpClient.h"
#include "engine/testing/Harness.h"
#include "host/HostBridge.h"
#include "net/HttpClientData.h"
#include "net/HttpClientDataDelegate.h"
#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tests/storage/SqliteFile.h"

namespace net_test {

// Remembers every notification of the web client, in order.
class RecordingDelegate : public HttpClientDataDelegate {
public:
    struct Call {
        std::string tag;
        int value = -1;  // -1: told without a number
    };

    void dataRequestCompleted(std::string tag) override { calls.push_back({std::move(tag)}); }
    void dataRequestCompleted(std::string tag, int value) override {
        calls.push_back({std::move(tag), value});
    }
    void userTopRequestCompleted(UserTopList list) override { boards.push_back(std::move(list)); }

    int count(const std::string& tag) const {
        int n = 0;
        for (const Call& call : calls) {
            n += call.tag == tag ? 1 : 0;
        }
        return n;
    }

    std::vector<Call> calls;
    std::vector<UserTopList> boards;
};

// A launched game core on the virtual clock over the shipped game.db, with a real HTTP client
// whose completions arrive through the director's queue, a fresh web client and a recording
// delegate. The host describes the device as a fixed installation.
class NetFixture : public ::testing::Test {
protected:
    static constexpr const char* kDeviceInfo = "&os=linux&model=test&installid=net-test-install";

    void SetUp() override {
        host::HostBridge::getInstance().clear();
        host::HostBridge::getInstance().registerMethod(
            "AppActivity", "getDeviceInfo", "()Ljava/lang/String;",
            [this](const host::HostArgs&) { return deviceInfo_; });
        std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db",
                                   harness_.resourceRoot() + "game.db");
        DBUtil::getInstance()->initDB();
        UserDefaultUtil::init();
        HttpClientData::destoryInstance();
        DBDataAccess::destoryInstance();
    }

    void TearDown() override {
        HttpClientData::destoryInstance();
        DBDataAccess::destoryInstance();
        engine::HttpClient::setInstance(nullptr);
        host::HostBridge::getInstance().clear();
    }

    // A real client with the given limits, replacing the harness's recording one.
    void useRealHttp(engine::CurlHttpClient::Limits limits = {}) {
        engine::HttpClient::setInstance(std::make_unique<engine::CurlHttpClient>(
            engine::Director::getInstance().getMainThreadQueue(), limits));
    }

    HttpClientData& client(const std::string& baseUrl) {
        HttpClientData& data = *HttpClientData::getInstance();
        data.setApiBaseUrl(baseUrl);
        data.setDelegate(&delegate_);
        return data;
    }

    // Steps frames until `done` holds. The wall-clock deadline only keeps a broken build from
    // hanging; nothing here measures time.
    template <typename Condition>
    bool stepUntil(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            harness_.step();
            std::this_thread::yield();
        }
        return true;
    }

    bool waitForTag(const std::string& tag, int times = 1) {
        return stepUntil([&] { return delegate_.count(tag) >= times; });
    }

    std::string workingCopy() const { return harness_.writableDir() + "game.db"; }

    std::string integrity() {
        return storage_test::SqliteFile(workingCopy()).scalar("pragma integrity_check");
    }

    // Every row of the downloaded and remote tables, in id order.
    std::string contents() {
        storage_test::SqliteFile file(workingCopy());
        std::string text;
        for (const char* table : {"t_tf_page", "t_tf_level", "t_tf_tower", "t_tf_monster",
                                  "t_tf_level_monster", "adv", "app_items"}) {
            text += std::string(table) + ":\n";
            for (const auto& row :
                 file.rows(std::string("select * from ") + table + " order by rowid")) {
                for (const auto& value : row) {
                    text += value.value_or("NULL") + "|";
                }
                text += "\n";
            }
        }
        return text;
    }

    std::string scalar(const std::string& sql) {
        return storage_test::SqliteFile(workingCopy()).scalar(sql);
    }

    engine::testing::Harness harness_;
    RecordingDelegate delegate_;
    std::string deviceInfo_ = kDeviceInfo;
};

}  // namespace net_test
