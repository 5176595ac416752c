#pragma once

#include <memory>
#include <string>

#include "server/Store.h"

namespace server {

// Where a store lives, as the operator writes it: "postgresql://..." (or "postgres://...") for
// PostgreSQL, "sqlite:PATH" or a plain file path for SQLite.
class StoreLocation {
public:
    explicit StoreLocation(std::string text);

    bool isPostgres() const;
    const std::string& text() const { return text_; }
    // Safe to log: the engine and, for PostgreSQL, the host and database without credentials.
    std::string description() const;

    std::unique_ptr<Store> open(std::size_t connections, bool fullSync = true) const;

private:
    std::string sqlitePath() const;

    std::string text_;
};

}  // namespace server
