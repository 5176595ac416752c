#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/ConnectionPool.h"
#include "server/SqlConnection.h"

namespace servertest {

// A store connection that notes every statement it runs, with the connection it ran on, in a
// log the test reads; and counts the syncs to disk: each commit, and each write outside a
// transaction (which commits by itself).
class RecordingConnection : public server::SqlConnection {
public:
    struct Entry {
        int connection;
        std::string sql;
    };
    struct Log {
        std::mutex mutex;
        std::vector<Entry> entries;
        std::atomic<int> opened{0};
        std::atomic<int> syncs{0};
        std::vector<Entry> copy();
    };

    // Wraps the connections the factory makes; the log must outlive them.
    static server::ConnectionPool::Factory recording(server::ConnectionPool::Factory factory,
                                                     std::shared_ptr<Log> log);

    RecordingConnection(std::unique_ptr<server::SqlConnection> inner, std::shared_ptr<Log> log);

    void executeScript(const std::string& sql) override;
    std::vector<server::SqlRow> query(const std::string& sql,
                                      const std::vector<server::SqlValue>& params) override;
    std::int64_t execute(const std::string& sql,
                         const std::vector<server::SqlValue>& params) override;

private:
    void note(const std::string& sql);

    std::unique_ptr<server::SqlConnection> inner_;
    std::shared_ptr<Log> log_;
    int id_;
    bool inTransaction_ = false;
};

}  // namespace servertest
