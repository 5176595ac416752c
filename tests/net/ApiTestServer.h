#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "server/ApiServer.h"
#include "server/ContentLoader.h"
#include "server/ContentSet.h"
#include "server/StoreLocation.h"
#include "server/StoreSeeder.h"

namespace net_test {

// The game's own web API server on a free loopback port, over a fresh SQLite file seeded with
// the shipped content, served from a thread of its own for one test.
class ApiTestServer {
public:
    ApiTestServer() : ApiTestServer(nullptr) {}

    // Serves `store` (seeded with the shipped content when new), or a fresh SQLite file.
    explicit ApiTestServer(std::unique_ptr<server::Store> store) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hw-net-server-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary directory");
        }
        directory_ = pattern;
        store_ = store ? std::move(store)
                       : server::StoreLocation(directory_ + "/server.db").open(8, false);
        server::StoreSeeder::seedIfNew(*store_);
        server::ApiServer::Options options;
        options.port = 0;
        options.threads = 8;
        options.ratePerSecond = 0;
        api_ = std::make_unique<server::ApiServer>(*store_, options);
        port_ = api_->bind();
        if (port_ <= 0) {
            throw std::runtime_error("cannot bind a loopback port");
        }
        thread_ = std::thread([this] { api_->serve(); });
    }
    ~ApiTestServer() {
        api_->stop();
        thread_.join();
        api_.reset();
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    ApiTestServer(const ApiTestServer&) = delete;
    ApiTestServer& operator=(const ApiTestServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    server::Store& store() { return *store_; }

    // The shipped content with `count` more wave rows from id `firstId` (copies of the first
    // shipped row with their own wave numbers) and the first shipped row's count set to
    // `firstRowCount`, imported as one new revision.
    void importMoreWaves(std::int64_t firstId, int count, std::int64_t firstRowCount) {
        server::ContentSet content = server::ContentLoader::bundled();
        const server::ContentTable& waves = server::ContentTable::waves();
        server::SqlRow first = content.rows(waves).begin()->second;
        const std::size_t batch = column(waves, "batch_num");
        const std::size_t monsters = column(waves, "monster_num");
        first[monsters] = firstRowCount;
        content.put(waves, first);
        server::SqlRow row = first;
        for (int i = 0; i < count; ++i) {
            row[0] = firstId + i;
            row[batch] = std::int64_t{100 + i};
            content.put(waves, row);
        }
        store_->importContent(content, {});
    }

    static std::size_t column(const server::ContentTable& table, const std::string& name) {
        for (std::size_t i = 0; i < table.columns().size(); ++i) {
            if (table.columns()[i].name == name) {
                return i;
            }
        }
        throw std::logic_error("no column " + name);
    }

private:
    std::string directory_;
    std::unique_ptr<server::Store> store_;
    std::unique_ptr<server::ApiServer> api_;
    int port_ = -1;
    std::thread thread_;
};

}  // namespace net_test
