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
    // Appended to the revision read of a report, so an import cannot commit between the
    // report's check of the content and its write.
    std::string shareRevision;
    // Run first in schema creation and imports: makes them wait for each other across
    // processes.
    std::string exclusiveLock;
    // The column names of a table (one "?" for its name); empty when it does not exist.
    std::string columnsOf;
    // Some table of any program in the database, if there is one; empty text when the engine's
    // databases are shared with other programs as a matter of course.
    std::string anyTable;
    // SQLite takes one writer at a time and syncs once per commit, so writes queue in the
    // process and reports that arrive together share one commit.
    bool singleWriter = false;
};

}  // namespace server
