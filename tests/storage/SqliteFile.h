/*
 * Wraps one sqlite3 connection, opened by the constructor and closed by the destructor, for
 * running SQL and reading results as text. Statements all pass through one private function that
 * reports an SQL error as a non-fatal test failure, so after an error the caller carries on with
 * an empty or partial result.
 */
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace storage_test {

// A direct connection to a database file, so tests can build and inspect databases without
// going through the code under test.
class SqliteFile {
public:
    using Row = std::vector<std::optional<std::string>>;

    // sqlite3_open also accepts a path with no file yet and creates the database, which is how a
    // test builds one from nothing.
    explicit SqliteFile(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path;
        }
    }
    ~SqliteFile() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    void exec(const std::string& sql) { run(sql, nullptr, nullptr); }

    std::vector<Row> rows(const std::string& sql) {
        std::vector<Row> result;
        run(sql, collect, &result);
        return result;
    }

    // The first column of the first row; empty when there is none or it is NULL.
    std::string scalar(const std::string& sql) {
        std::vector<Row> result = rows(sql);
        return result.empty() || result.front().empty() ? std::string()
                                                        : result.front().front().value_or("");
    }

    std::vector<std::string> tableNames() {
        std::vector<std::string> names;
        for (const Row& row :
             rows("select name from sqlite_master where type='table' order by name")) {
            names.push_back(row.front().value_or(""));
        }
        return names;
    }

private:
    // Called by sqlite3_exec once per result row, with data being the vector passed in by rows().
    // The texts last only for the call, so they are copied. A NULL column arrives as a null
    // pointer and becomes nullopt, which keeps it apart from empty text.
    static int collect(void* data, int columns, char** values, char** /*names*/) {
        Row row;
        for (int i = 0; i < columns; ++i) {
            row.push_back(values[i] ? std::optional<std::string>(values[i]) : std::nullopt);
        }
        static_cast<std::vector<Row>*>(data)->push_back(std::move(row));
        // A nonzero result would make sqlite3_exec stop and report an abort.
        return 0;
    }

    void run(const std::string& sql, int (*callback)(void*, int, char**, char**), void* data) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), callback, data, &error) != SQLITE_OK) {
            ADD_FAILURE() << "SQL failed: " << (error ? error : "") << "\n" << sql;
        }
        // The message is allocated by SQLite and must go back through sqlite3_free, which does
        // nothing with the null left by a successful run.
        sqlite3_free(error);
    }

    sqlite3* db_ = nullptr;
};

}  // namespace storage_test
