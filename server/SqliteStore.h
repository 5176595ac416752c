#pragma once

#include <string>

#include "server/SqlStore.h"
#include "server/SqliteConnection.h"

namespace server {

// The embedded default: one SQLite file in WAL mode. Readers each have a connection and see
// committed snapshots while the one writer connection commits.
class SqliteStore : public SqlStore {
public:
    SqliteStore(const std::string& path, std::size_t readers,
                const SqliteConnection::Options& options = {});

    static SqlDialect dialect();
};

}  // namespace server
