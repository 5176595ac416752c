/*
 * Tells the two engines apart by the prefix of the location text and opens the matching store;
 * text without a PostgreSQL prefix counts as SQLite.
 */
#include "server/StoreLocation.h"

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace server {

StoreLocation::StoreLocation(std::string text) : text_(std::move(text)) {}

bool StoreLocation::isPostgres() const {
    return text_.rfind("postgresql://", 0) == 0 || text_.rfind("postgres://", 0) == 0;
}

std::string StoreLocation::sqlitePath() const {
    // "sqlite:data/a.db" loses its 7-character prefix and gives "data/a.db"; a plain path passes
    // unchanged.
    return text_.rfind("sqlite:", 0) == 0 ? text_.substr(7) : text_;
}

std::string StoreLocation::description() const {
    if (!isPostgres()) {
        return "SQLite file " + sqlitePath();
    }
    std::string rest = text_.substr(text_.find("://") + 3);
    const auto at = rest.find('@');
    if (at != std::string::npos) {
        rest = rest.substr(at + 1);
    }
    return "PostgreSQL at " + rest.substr(0, rest.find('?'));
}

std::unique_ptr<Store> StoreLocation::open(std::size_t connections, bool fullSync) const {
    if (isPostgres()) {
        return std::make_unique<PostgresStore>(text_, connections);
    }
    SqliteConnection::Options options;
    options.fullSync = fullSync;
    return std::make_unique<SqliteStore>(sqlitePath(), connections, options);
}

}  // namespace server
