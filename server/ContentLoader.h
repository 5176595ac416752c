#pragma once

#include <string>
#include <vector>

#include "server/ContentSet.h"

namespace server {

// Reads a content set. SQL runs in a private in-memory database, never in the store, and the
// rows are then taken out table by table.
class ContentLoader {
public:
    // Scripts in order; together they create and fill the game's tables.
    static ContentSet fromScripts(const std::vector<std::string>& scripts);
    // A directory laid out like data/ (schema.sql, then every other .sql in name order), one
    // .sql file, or a SQLite database file such as a built game.db.
    static ContentSet fromPath(const std::string& path);
    static ContentSet bundled();
};

}  // namespace server
