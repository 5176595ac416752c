#include "server/SqliteStore.h"

#include <memory>

namespace server {

SqliteStore::SqliteStore(const std::string& path, std::size_t readers,
                         const SqliteConnection::Options& options)
    : SqlStore(
          dialect(),
          [path, options]() -> std::unique_ptr<SqlConnection> {
              return std::make_unique<SqliteConnection>(path, options);
          },
          readers) {}

SqlDialect SqliteStore::dialect() {
    SqlDialect dialect;
    dialect.beginRead = "BEGIN";
    // IMMEDIATE takes the write lock up front, so two writers never meet half way through.
    dialect.beginWrite = "BEGIN IMMEDIATE";
    dialect.singleWriter = true;
    return dialect;
}

}  // namespace server
