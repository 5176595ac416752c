/*
 * Turns SQL scripts or a SQLite file into a ContentSet. Scripts run in a temporary in-memory
 * database, so SQLite itself interprets them, and readTables then reads the result exactly as it
 * would read a database file. fromPath picks the route by what the path is, and a StoreError
 * raised on the way becomes a ContentError.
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError("cannot read " + path.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// schema.sql goes first because the other scripts may need its tables. The rest are sorted by
// path, since directory iteration has no guaranteed order. Subdirectories are not searched.
std::vector<std::string> directoryScripts(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> others;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.is_regular_file() && entry.path().extension() == ".sql" &&
            entry.path().filename() != "schema.sql") {
            others.push_back(entry.path());
        }
    }
    std::sort(others.begin(), others.end());
    std::vector<std::string> scripts;
    if (std::filesystem::exists(directory / "schema.sql")) {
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
        // A missing table or column makes the query fail, and the rethrown error adds which table
        // it was.
        try {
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
    // The scripts share this one database, so each sees what earlier ones created; it vanishes on
    // return.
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
    // With an error code these checks return false instead of throwing, so an inaccessible path
    // ends in the ContentError below.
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
    // Loading only reads, so the caller's database file is opened without write access.
    options.readOnly = true;
    try {
        SqliteConnection database(path, options);
        return readTables(database);
    } catch (const StoreError& failure) {
        throw ContentError(failure.what());
    }
}

ContentSet ContentLoader::bundled() {
    return fromScripts(BundledContent::scripts());
}

}  // namespace server
