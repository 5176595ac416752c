#include "server/SqliteStore.h"

#include <filesystem>
#include <memory>

#include "server/StoreError.h"

namespace server {

namespace {

// Read-only, so a file refused here was never written: not a byte, not its journal mode.
const std::string& checkedFile(const std::string& path) {
    std::error_code error;
    if (path == ":memory:" || !std::filesystem::exists(path, error) ||
        std::filesystem::file_size(path, error) == 0) {
        return path;
    }
    SqliteConnection::Options readOnly;
    readOnly.readOnly = true;
    SqliteConnection file(path, readOnly);
    // Reads every page, not only those a start touches.
    const auto rows = file.query("PRAGMA quick_check", {});
    const auto* verdict = rows.empty() ? nullptr : std::get_if<std::string>(&rows[0][0]);
    if (!verdict || *verdict != "ok") {
        throw StoreError("the SQLite file " + path +
                         " is damaged: " + (verdict ? *verdict : std::string("no verdict")));
    }
    SqlStore::verifySchema(file, SqliteStore::dialect());
    return path;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path, std::size_t readers,
                         const SqliteConnection::Options& options)
    : SqlStore(
          dialect(),
          [path = checkedFile(path), options]() -> std::unique_ptr<SqlConnection> {
              return std::make_unique<SqliteConnection>(path, options);
          },
          readers) {}

SqlDialect SqliteStore::dialect() {
    SqlDialect dialect;
    dialect.beginRead = "BEGIN";
    // IMMEDIATE takes the write lock up front, so two writers never meet half way through.
    dialect.beginWrite = "BEGIN IMMEDIATE";
    dialect.singleWriter = true;
    dialect.columnsOf = "SELECT name FROM pragma_table_info(?)";
    dialect.anyTable = "SELECT name FROM sqlite_master WHERE type = 'table' LIMIT 1";
    return dialect;
}

}  // namespace server
