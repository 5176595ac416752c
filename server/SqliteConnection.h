#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "server/SqlConnection.h"

namespace server {

// A SQLite connection with a cache of prepared statements. Files are opened in WAL mode with a
// busy time-out, so readers go on while one writer commits and a second writer waits its turn.
class SqliteConnection : public SqlConnection {
public:
    struct Options {
        int busyTimeoutMs = 5000;
        // FULL syncs every commit; NORMAL survives a killed process but not a power cut.
        bool fullSync = true;
        bool readOnly = false;
    };

    // ":memory:" opens a private in-memory database.
    SqliteConnection(const std::string& path, const Options& options);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void executeScript(const std::string& sql) override;
    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params) override;
    std::int64_t execute(const std::string& sql, const std::vector<SqlValue>& params) override;

private:
    void switchToWal(int busyTimeoutMs);
    sqlite3_stmt* prepared(const std::string& sql);
    void bind(sqlite3_stmt* statement, const std::vector<SqlValue>& params);
    [[noreturn]] void fail(const std::string& action) const;

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace server
