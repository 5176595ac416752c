/*
 * Turns SQL scripts or a SQLite database file into a checked content set. Every route ends in
 * readTables, which queries a connection table by table and passes each row through the set's own
 * checks. Scripts, whether bundled, from a single file or from a directory, are first run in order
 * on a fresh in-memory database, while a database file is opened read-only and queried directly.
 * Store failures are rethrown as ContentError, so a caller handles one kind of error for bad
 * content.
 */
#include "server/ContentLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/BundledContent.h"
#include "server/SqliteConnection.h"
#include "server/StoreError.h"

namespace server {
namespace {

std::string readFile(const std::filesystem::path& path) {
    // Binary mode hands the script over byte for byte, with no newline translation on any
    // platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A .sql entry that is a loop of links, a pipe or a device is refused, not read: reading a pipe
// would wait forever and a device may never end.
void checkReadable(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) {
        throw ContentError(path.string() + " cannot be read: " + error.message());
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw ContentError(path.string() + " is not a regular file");
    }
}

std::vector<std::string> directoryScripts(const std::filesystem::path& directory) {
    std::error_code error;
    // With an error code given, a directory that cannot be opened yields the end iterator instead
    // of throwing; the loop is then skipped and the check after it reports the failure.
    std::filesystem::directory_iterator entry(directory, error);
    std::vector<std::filesystem::path> others;
    bool hasSchema = false;
    // The error is tested before the iterator because a failed increment also ends the walk;
    // without the later check a partly listed directory would pass as complete.
    for (const std::filesystem::directory_iterator end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        if (path.extension() != ".sql") {
            continue;
        }
        checkReadable(path);
        if (path.filename() == "schema.sql") {
            hasSchema = true;
        } else {
            others.push_back(path);
        }
    }
    if (error) {
        throw ContentError("cannot list " + directory.string() + ": " + error.message());
    }
    // Directory iteration has no defined order, so sorting makes the scripts run in the same order
    // on each machine.
    std::sort(others.begin(), others.end());
    std::vector<std::string> scripts;
    // The schema goes first whatever its name would sort to: a.sql, schema.sql and waves.sql run
    // as schema.sql, a.sql, waves.sql.
    if (hasSchema) {
        scripts.push_back(readFile(directory / "schema.sql"));
    }
    for (const auto& path : others) {
        scripts.push_back(readFile(path));
    }
    if (scripts.empty()) {
        throw ContentError(directory.string() + " holds no .sql files");
    }
    return scripts;
}

ContentSet readTables(SqlConnection& connection) {
    ContentSet content;
    for (const ContentTable& table : ContentTable::all()) {
        std::vector<SqlRow> rows;
        try {
            // Naming the columns fixes the order of values in each row to that of the table's
            // columns, whatever order the database declares them in. A missing table or column
            // fails here and is reported with the table's name.
            rows = connection.query(
                "SELECT " + table.columnList() + " FROM " + table.name() + " ORDER BY id", {});
        } catch (const StoreError& error) {
            throw ContentError("the content has no usable " + table.name() + ": " + error.what());
        }
        for (const SqlRow& row : rows) {
            content.put(table, row);
        }
    }
    return content;
}

}  // namespace

ContentSet ContentLoader::fromScripts(const std::vector<std::string>& scripts) {
    // The database lives only for this call, so nothing from an earlier load can mix in.
    SqliteConnection staging(":memory:", {});
    for (const std::string& script : scripts) {
        try {
            staging.executeScript(script);
        } catch (const StoreError& error) {
            throw ContentError(error.what());
        }
    }
    return readTables(staging);
}

ContentSet ContentLoader::fromPath(const std::string& path) {
    const std::filesystem::path location(path);
    std::error_code error;
    // A failed lookup counts as "not a directory" here and falls through to the file check, which
    // then refuses the path.
    if (std::filesystem::is_directory(location, error)) {
        return fromScripts(directoryScripts(location));
    }
    if (!std::filesystem::is_regular_file(location, error)) {
        throw ContentError(path + " is neither a content directory nor a file");
    }
    if (location.extension() == ".sql") {
        return fromScripts({readFile(location)});
    }
    SqliteConnection::Options options;
    options.readOnly = true;
    try {
        SqliteConnection database(path, options);
        // A ContentError from the row checks is not a StoreError, so it passes the catch below
        // unchanged.
        return readTables(database);
    } catch (const StoreError& failure) {
        throw ContentError(failure.what());
    }
}

ContentSet ContentLoader::bundled() {
    return fromScripts(BundledContent::scripts());
}

}  // namespace server
