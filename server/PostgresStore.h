#pragma once

#include <string>

#include "server/SqlStore.h"

namespace server {

// The store for several server processes behind one load balancer: PostgreSQL through libpq,
// with the same schema and statements as the SQLite store (standard SQL only, so engines that
// speak the PostgreSQL protocol can stand in for it).
class PostgresStore : public SqlStore {
public:
    PostgresStore(const std::string& conninfo, std::size_t connections);

    static SqlDialect dialect();
};

}  // namespace server
