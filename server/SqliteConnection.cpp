/*
 * Runs SQL on one SQLite handle and turns result columns into SqlValue and SqlValue parameters
 * into bindings. Both query and execute fetch a compiled statement from the cache, guard it with a
 * StatementReset, bind the parameters and step until SQLite reports done. Scripts bypass the cache
 * and carry no parameters. Failures surface as StoreError with SQLite's own message, which is read
 * from the handle that the cached statements share.
 */
#include "server/SqliteConnection.h"

#include <chrono>
#include <thread>

#include "server/StoreError.h"

namespace server {
namespace {

// Resets a statement when a step loop ends, however it ends.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement) : statement_(statement) {}
    // Clearing matters because a reset alone keeps the old bindings: the next user of this cached
    // statement would inherit them for any parameter it leaves unbound.
    ~StatementReset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* statement_;
};

SqlValue columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_NULL:
            return std::monostate{};
        default: {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // The length is asked for after the conversion to text, so it counts the UTF-8 bytes,
            // and text with an embedded zero byte keeps its full length.
            return std::string(text ? text : "",
                               static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        }
    }
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, const Options& options) {
    int flags =
        options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // SQLite then takes no lock of its own on this handle, so two threads must not use the
    // connection at the same time.
    flags |= SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message and has to be closed;
        // the text is copied before that happens.
        std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open the SQLite database: " + reason);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    // The journal mode is a write to the file, so a read-only connection leaves it alone. The
    // synchronous setting belongs to the connection rather than the file and is set on each open.
    if (path != ":memory:" && !options.readOnly) {
        switchToWal(options.busyTimeoutMs);
        executeScript(options.fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    }
}

void SqliteConnection::switchToWal(int busyTimeoutMs) {
    // The switch takes the file for itself and, against a connection just opening it, may fail
    // busy at once rather than wait, so the wait is ours.
    for (int waitedMs = 0;; ++waitedMs) {
        try {
            executeScript("PRAGMA journal_mode=WAL");
            return;
        } catch (const StoreError&) {
            const int code = sqlite3_errcode(db_);
            if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || waitedMs >= busyTimeoutMs) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

SqliteConnection::~SqliteConnection() {
    // Statements go first, since sqlite3_close refuses to close a handle that still has
    // unfinalized ones.
    for (auto& entry : statements_) {
        sqlite3_finalize(entry.second);
    }
    sqlite3_close(db_);
}

void SqliteConnection::executeScript(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string reason = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreError("SQLite script failed: " + reason);
    }
}

std::vector<SqlRow> SqliteConnection::query(const std::string& sql,
                                            const std::vector<SqlValue>& params) {
    sqlite3_stmt* statement = prepared(sql);
    // Set up before binding, so a failed bind also leaves the cached statement clean.
    StatementReset reset(statement);
    bind(statement, params);
    std::vector<SqlRow> rows;
    const int columns = sqlite3_column_count(statement);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        SqlRow row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            row.push_back(columnValue(statement, column));
        }
        rows.push_back(std::move(row));
    }
    if (step != SQLITE_DONE) {
        fail("query");
    }
    return rows;
}

std::int64_t SqliteConnection::execute(const std::string& sql,
                                       const std::vector<SqlValue>& params) {
    sqlite3_stmt* statement = prepared(sql);
    StatementReset reset(statement);
    bind(statement, params);
    int step;
    // Rows a statement returns are dropped, but it must be stepped to the end to complete.
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (step != SQLITE_DONE) {
        fail("statement");
    }
    // SQLite keeps this count from the last INSERT, UPDATE or DELETE, so after any other kind of
    // statement it is an older one's.
    return sqlite3_changes64(db_);
}

// The exact SQL text is the key and entries stay until the connection closes, so values belong in
// parameters; building them into the text would grow the cache with each new value.
sqlite3_stmt* SqliteConnection::prepared(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        fail("prepare");
    }
    statements_.emplace(sql, statement);
    return statement;
}

void SqliteConnection::bind(sqlite3_stmt* statement, const std::vector<SqlValue>& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] goes to index 1. One value too many fails
        // as out of range; one too few leaves the last parameter NULL.
        const int index = static_cast<int>(i) + 1;
        int result = SQLITE_OK;
        if (const auto* integer = std::get_if<std::int64_t>(&params[i])) {
            result = sqlite3_bind_int64(statement, index, *integer);
        } else if (const auto* real = std::get_if<double>(&params[i])) {
            result = sqlite3_bind_double(statement, index, *real);
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            result = sqlite3_bind_text64(statement, index, text->data(), text->size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            result = sqlite3_bind_null(statement, index);
        }
        if (result != SQLITE_OK) {
            fail("bind");
        }
    }
}

// Call this straight after the failing call, as another call on the handle can replace the
// message.
void SqliteConnection::fail(const std::string& action) const {
    throw StoreError("SQLite " + action + " failed: " + sqlite3_errmsg(db_));
}

}  // namespace server
