#pragma once

#include <string>

namespace server {

// What differs between the SQL engines a SqlStore runs on; every statement is otherwise the same
// standard SQL text.
struct SqlDialect {
    // Starts a transaction that reads one consistent snapshot.
    std::string beginRead;
    // Starts a transaction that writes; with `lockRevision` appended to the revision read it
    // also makes concurrent imports wait for each other.
    std::string beginWrite;
    std::string lockRevision;
    // SQLite takes one writer at a time; funnelling writes through one connection spares the
    // others the busy waits.
    bool singleWriter = false;
};

}  // namespace server
