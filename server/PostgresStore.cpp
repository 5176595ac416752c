#include "server/PostgresStore.h"

#include <memory>

#include "server/PostgresConnection.h"

namespace server {

PostgresStore::PostgresStore(const std::string& conninfo, std::size_t connections)
    : SqlStore(
          dialect(),
          [conninfo]() -> std::unique_ptr<SqlConnection> {
              return std::make_unique<PostgresConnection>(conninfo);
          },
          connections) {}

SqlDialect PostgresStore::dialect() {
    SqlDialect dialect;
    dialect.beginRead = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
    dialect.beginWrite = "BEGIN";
    // Imports queue on the revision row, so each one sees the one before it committed.
    dialect.lockRevision = " FOR UPDATE";
    dialect.shareRevision = " FOR SHARE";
    // One store per schema, so the lock is the schema's.
    dialect.exclusiveLock =
        "SELECT pg_advisory_xact_lock(hashtext('hearthward-server:' || current_schema()))";
    dialect.columnsOf =
        "SELECT column_name FROM information_schema.columns WHERE "
        "table_schema = current_schema() AND table_name = ?";
    return dialect;
}

}  // namespace server
