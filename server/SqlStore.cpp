/*
 * Keeps the game content, settings, player records and leaderboards in a SQL database, with the
 * engine's differences supplied by a SqlDialect. Each content row carries the revision of the
 * import that last changed it, and sync_state holds the newest revision; an import writes the
 * rows, the wave log and the new number in one transaction. Clients name the revision they have
 * and get what changed after it, with read transactions giving the multi-statement reads one
 * snapshot. Writes pass through write or, for player and leaderboard reports, through report, and
 * both use the mutex writer_ on an engine with a single writer. The constructor checks and creates
 * the tables that the other methods count on.
 */
#include "server/SqlStore.h"

#include <chrono>
#include <functional>
#include <random>
#include <set>

#include "engine/core/Utf8.h"
#include "server/ContentDiff.h"
#include "server/ContentDigest.h"
#include "server/SqlTransaction.h"
#include "server/StoreError.h"

namespace server {
namespace {

std::string sqlType(ContentTable::Kind kind) {
    switch (kind) {
        case ContentTable::Kind::Integer:
            return "BIGINT";
        case ContentTable::Kind::Number:
            return "DOUBLE PRECISION";
        case ContentTable::Kind::Text:
            return "TEXT";
    }
    // Reached only by a value outside the listed kinds. Leaving out a default label lets the
    // compiler warn when a kind is added without a type here.
    return "TEXT";
}

// Column 0 is taken to be the id and becomes the primary key, so the loop starts at 1. For a table
// t with the columns id and name, a text, the result is: CREATE TABLE IF NOT EXISTS t (id BIGINT
// PRIMARY KEY, name TEXT NOT NULL, revision BIGINT NOT NULL).
std::string contentTableSql(const ContentTable& table) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + table.name() + " (id BIGINT PRIMARY KEY";
    for (std::size_t i = 1; i < table.columns().size(); ++i) {
        const auto& column = table.columns()[i];
        sql += ", " + column.name + " " + sqlType(column.kind) + " NOT NULL";
    }
    sql += ", revision BIGINT NOT NULL)";
    return sql;
}

// The wave rows' change log: each change of a row as it was made (its revision and its values),
// and the revision of the change that superseded it. A download reads the entries current as of
// its pinned revision; entries superseded before the newest import are compacted away.
std::string waveLogSql() {
    const ContentTable& waves = ContentTable::waves();
    std::string sql = "CREATE TABLE IF NOT EXISTS wave_log (revision BIGINT NOT NULL";
    // Takes all columns, the id included, because the id alone is no key here: one row can have
    // several entries, one for each change still kept.
    for (const auto& column : waves.columns()) {
        sql += ", " + column.name + " " + sqlType(column.kind) + " NOT NULL";
    }
    // superseded stays null for as long as the entry is the latest one of its row.
    sql += ", superseded BIGINT, PRIMARY KEY (revision, id))";
    return sql;
}

// Entries of the change log a download pinned at the third parameter delivers, after the first.
constexpr const char* kWaveLogAsOf =
    " FROM wave_log l WHERE l.revision > ? AND l.revision <= ? AND "
    "(l.superseded IS NULL OR l.superseded > ?)";

// The parameters are the table's columns in order, then the revision, which is how importContent
// builds them. A row whose id exists is overwritten in all other columns, so content that was
// removed and comes back needs no special case.
std::string upsertSql(const ContentTable& table) {
    std::string sql =
        "INSERT INTO " + table.name() + " (" + table.columnList() + ",revision) VALUES (";
    // Runs one past the column count to make room for the revision: three columns give "?,?,?,?".
    for (std::size_t i = 0; i <= table.columns().size(); ++i) {
        sql += i == 0 ? "?" : ",?";
    }
    sql += ") ON CONFLICT (id) DO UPDATE SET ";
    for (std::size_t i = 1; i < table.columns().size(); ++i) {
        const std::string& name = table.columns()[i].name;
        sql += name + " = excluded." + name + ", ";
    }
    sql += "revision = excluded.revision";
    return sql;
}

// The columns id and name with the alias l give "l.id,l.name". The id stays first, which pageOf
// relies on.
std::string prefixedColumns(const ContentTable& table, const std::string& alias) {
    std::string list;
    for (const auto& column : table.columns()) {
        list += (list.empty() ? "" : ",") + alias + "." + column.name;
    }
    return list;
}

// Accepts a double as well, cutting off its fraction. Null and text both give 0, so a caller that
// has to tell null from zero must test for it first, as saveLeaderboard does.
std::int64_t integer(const SqlValue& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        return *whole;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return static_cast<std::int64_t>(*real);
    }
    return 0;
}

// Any value that is not text, null included, becomes an empty string.
std::string text(const SqlValue& value) {
    const auto* found = std::get_if<std::string>(&value);
    return found ? *found : std::string();
}

// Makes 16 random hexadecimal digits, 64 bits in all. createSchema calls this at every start, but
// the result is kept only when sync_state has no row yet.
std::string newStoreId() {
    std::random_device entropy;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 16; ++i) {
        id += "0123456789abcdef"[digit(entropy)];
    }
    return id;
}

// Uses the wall clock and not a steady one, because the values are stored and compared across
// processes and restarts.
std::int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The most counter rows one page can have. The number may be changed on an existing store, since
// answerVersion sums whatever shards a page has.
constexpr std::size_t kBoardShards = 16;

// Ends without a semicolon or locking clause so that currentRevision can append the one its caller
// needs.
const char* const kRevision = "SELECT revision FROM sync_state WHERE singleton = 1";

struct TableColumns {
    std::string table;
    std::vector<std::string> columns;
};

// Every table the schema below makes, with its columns; but the wave change log, which a store
// made before it kept the rows' values has in an older shape that the schema then replaces.
std::vector<TableColumns> ourTables() {
    // These column lists repeat by hand what createSchema creates, so the two must be changed
    // together. verifySchema refuses a database whose table lacks a column named here; additional
    // columns do not matter to it.
    std::vector<TableColumns> tables = {
        {"sync_state", {"singleton", "store_id", "revision"}},
        {"server_settings", {"name", "value"}},
        {"players", {"install_id", "nickname", "gems", "app_version", "updated_at"}},
        {"leaderboard",
         {"install_id", "page_id", "furthest_level", "nickname", "gems", "score", "reached_at"}},
    };
    for (const ContentTable& table : ContentTable::all()) {
        TableColumns content{table.name(), {"revision"}};
        for (const auto& column : table.columns()) {
            content.columns.push_back(column.name);
        }
        tables.push_back(std::move(content));
    }
    return tables;
}

// Called before the import opens its transaction, so bad text is refused with its table, row and
// column before anything is written. SQLite would store such bytes without complaint; checking
// here gives all engines the same rule.
void checkUtf8(const ContentSet& content) {
    for (const ContentTable& table : ContentTable::all()) {
        for (const auto& [id, row] : content.rows(table)) {
            // Bounded by both lengths, so a row longer than the column list never looks up a
            // column that does not exist.
            for (std::size_t i = 0; i < row.size() && i < table.columns().size(); ++i) {
                const auto* value = std::get_if<std::string>(&row[i]);
                if (value && !engine::Utf8::isValid(*value)) {
                    throw ContentError(table.name() + " row " + std::to_string(id) + ": " +
                                       table.columns()[i].name + " is not valid UTF-8");
                }
            }
        }
    }
}

}  // namespace

// On a single-writer engine the committer is handed the same mutex that write locks, so reports
// and other writes take turns. createSchema throws for a database that is not ours, and then no
// store comes into being.
SqlStore::SqlStore(SqlDialect dialect, ConnectionPool::Factory connect, std::size_t connections)
    : dialect_(std::move(dialect)), pool_(std::move(connect), connections) {
    if (dialect_.singleWriter) {
        reports_ = std::make_unique<GroupCommitter>(pool_, writer_, dialect_.beginWrite);
    }
    createSchema();
}

// Runs the work on a pooled connection, holding writer_ for the whole call on a single-writer
// engine. The mutex is taken before the connection, so writers waiting their turn do not keep
// connections away from readers. Work with several statements opens its own transaction. It must
// not call write again, since a std::mutex cannot be locked twice by one thread.
template <typename Work>
auto SqlStore::write(Work&& work) {
    std::unique_lock<std::mutex> writing(writer_, std::defer_lock);
    if (dialect_.singleWriter) {
        writing.lock();
    }
    return pool_.with(std::forward<Work>(work));
}

// Unlike with write, the work must not begin or commit a transaction, because that is done around
// it: by the committer, which may put several reports into one commit, or by the transaction
// below.
void SqlStore::report(const GroupCommitter::Write& work) {
    if (reports_) {
        reports_->commit(work);
        return;
    }
    pool_.with([&](SqlConnection& db) {
        SqlTransaction transaction(db, dialect_.beginWrite);
        work(db);
        transaction.commit();
    });
}

// Sorts a database into one of three cases. With all tables and their columns present it is an
// existing store; with none it counts as new, provided no foreign table turns up; with only some
// it is refused. It only reads, and createSchema calls it before the first CREATE, so a database
// that belongs to another program is refused before any table is added to it.
void SqlStore::verifySchema(SqlConnection& connection, const SqlDialect& dialect) {
    std::vector<std::string> present;
    std::vector<std::string> missing;
    for (const TableColumns& expected : ourTables()) {
        std::set<std::string> columns;
        for (const SqlRow& row : connection.query(dialect.columnsOf, {expected.table})) {
            columns.insert(text(row.at(0)));
        }
        // No columns means no such table. That is not yet an error, as it depends on whether the
        // others exist.
        if (columns.empty()) {
            missing.push_back(expected.table);
            continue;
        }
        for (const std::string& column : expected.columns) {
            if (columns.count(column) == 0) {
                throw StoreError("the database is not a store of this server: its table " +
                                 expected.table + " has no column " + column);
            }
        }
        present.push_back(expected.table);
    }
    // A partial match, say players without leaderboard, may just be another program's table of the
    // same name, so the missing ones are not filled in.
    if (!present.empty() && !missing.empty()) {
        throw StoreError("the database is not a store of this server: it has the table " +
                         present.front() + " but not " + missing.front());
    }
    if (present.empty() && !dialect.anyTable.empty()) {
        auto other = connection.query(dialect.anyTable, {});
        if (!other.empty()) {
            throw StoreError("the database holds the tables of another program, such as " +
                             text(other[0][0]));
        }
    }
}

// Runs at every start. The statements do nothing where their work is already done, and all of them
// share one transaction, so a failure halfway leaves no partial schema for verifySchema to refuse
// next time.
void SqlStore::createSchema() {
    write([this](SqlConnection& db) {
        SqlTransaction transaction(db, dialect_.beginWrite);
        // Taken before the check, so that a second process starting at the same moment waits and
        // then verifies the finished schema instead of creating the same tables alongside.
        if (!dialect_.exclusiveLock.empty()) {
            db.executeScript(dialect_.exclusiveLock);
        }
        verifySchema(db, dialect_);
        db.executeScript(
            "CREATE TABLE IF NOT EXISTS sync_state (singleton INTEGER PRIMARY KEY, "
            "store_id TEXT NOT NULL, revision BIGINT NOT NULL)");
        for (const ContentTable& table : ContentTable::all()) {
            db.executeScript(contentTableSql(table));
            // Serves the "revision > ?" filter of baseDataSince, which then need not scan the
            // unchanged rows.
            db.executeScript("CREATE INDEX IF NOT EXISTS " + table.name() + "_revision ON " +
                             table.name() + " (revision)");
        }
        // Comes after the loop because it copies from the wave table created there.
        createWaveLog(db);
        db.executeScript(
            "CREATE TABLE IF NOT EXISTS server_settings (name TEXT PRIMARY KEY, "
            "value TEXT NOT NULL)");
        db.executeScript(
            "CREATE TABLE IF NOT EXISTS players (install_id TEXT PRIMARY KEY, "
            "nickname TEXT NOT NULL, gems BIGINT NOT NULL, app_version TEXT NOT NULL, "
            "updated_at BIGINT NOT NULL)");
        db.executeScript(
            "CREATE TABLE IF NOT EXISTS leaderboard (install_id TEXT NOT NULL, "
            "page_id BIGINT NOT NULL, furthest_level BIGINT NOT NULL, nickname TEXT NOT NULL, "
            "gems BIGINT NOT NULL, score BIGINT NOT NULL, reached_at BIGINT NOT NULL, "
            "PRIMARY KEY (install_id, page_id))");
        // Has the same columns and directions as the ORDER BY in leaderboard, so the engine can
        // read a page in rank order without sorting. The two should change together.
        db.executeScript(
            "CREATE INDEX IF NOT EXISTS leaderboard_rank ON leaderboard "
            "(page_id, furthest_level DESC, reached_at, install_id)");
        // Not among the tables verified above: a store made before boards had versions gains
        // it here, its boards at version 0 until their next report. A board's version is the
        // sum of its shards', so concurrent reports to one page seldom wait for one row.
        db.executeScript(
            "CREATE TABLE IF NOT EXISTS leaderboard_versions (page_id BIGINT NOT NULL, "
            "shard BIGINT NOT NULL, version BIGINT NOT NULL, PRIMARY KEY (page_id, shard))");
        // On an existing store the conflict keeps the old id and revision, and the new id is
        // dropped. Revision 0 lies below that of any import, as the first one writes 1, so a
        // client that starts from 0 receives everything.
        db.execute(
            "INSERT INTO sync_state (singleton, store_id, revision) VALUES (1, ?, 0) "
            "ON CONFLICT (singleton) DO NOTHING",
            {newStoreId()});
        transaction.commit();
    });
}

// The copy from the wave table happens only while the log is empty, so later starts add nothing,
// and on a new store there is nothing to copy.
void SqlStore::createWaveLog(SqlConnection& db) {
    const ContentTable& waves = ContentTable::waves();
    db.executeScript(waveLogSql());
    // Covers just the open entries, one for each row, which is what the UPDATE in logWaveChanges
    // looks up by id.
    db.executeScript(
        "CREATE INDEX IF NOT EXISTS wave_log_current ON wave_log (id) WHERE superseded IS NULL");
    // A store from before the log kept values holds each row's last change in the wave table:
    // that is its log, compacted. The older log of ids alone goes.
    db.executeScript(
        "INSERT INTO wave_log (revision," + waves.columnList() + ") SELECT revision," +
        waves.columnList() + " FROM " + waves.name() +
        " WHERE NOT EXISTS (SELECT 1 FROM wave_log) ON CONFLICT (revision, id) DO NOTHING");
    db.executeScript("DROP TABLE IF EXISTS wave_changes");
}

// Must run inside the import's transaction and after the wave rows are written, because it copies
// their new values from the wave table. Say row 7 was logged at revision 3 and changes at 5: entry
// 3 gets superseded = 5 and an entry 5 is added. A download pinned at 4 still gets entry 3, since
// 5 > 4, while one pinned at 5 gets only entry 5.
void SqlStore::logWaveChanges(SqlConnection& db, const std::vector<std::int64_t>& ids,
                              std::int64_t revision) {
    const ContentTable& waves = ContentTable::waves();
    // Entries superseded by an earlier import go; those this import supersedes stay until the
    // next one, so a download pinned at the revision before this one still finds its rows.
    db.execute("DELETE FROM wave_log WHERE superseded IS NOT NULL AND superseded < ?", {revision});
    const std::string log = "INSERT INTO wave_log (revision," + waves.columnList() + ") SELECT ?," +
                            waves.columnList() + " FROM " + waves.name() + " WHERE id = ?";
    for (std::int64_t id : ids) {
        // Has to come before the insert; afterwards it would match the new entry too and close it
        // at once. For a row that is new it matches nothing.
        db.execute("UPDATE wave_log SET superseded = ? WHERE id = ? AND superseded IS NULL",
                   {revision, id});
        db.execute(log, {revision, id});
    }
}

// Reads the id once and keeps it, as no statement here changes it after the first insert. An empty
// storeId_ means not read yet, and a failed read leaves it empty, so the next call tries again.
// The mutex is held during the query, so threads arriving together cause a single read.
std::string SqlStore::storeId() {
    std::lock_guard<std::mutex> lock(storeIdMutex_);
    if (storeId_.empty()) {
        storeId_ = pool_.with([](SqlConnection& db) {
            auto rows = db.query("SELECT store_id FROM sync_state WHERE singleton = 1", {});
            if (rows.empty()) {
                throw StoreError("the store has no sync state");
            }
            return text(rows[0][0]);
        });
    }
    return storeId_;
}

// Runs on the caller's connection, and so inside the caller's transaction and snapshot. The suffix
// is empty for plain reads, or the dialect's clause that locks the row for an import or a report.
std::int64_t SqlStore::currentRevision(SqlConnection& connection, const std::string& suffix) {
    auto rows = connection.query(kRevision + suffix, {});
    if (rows.empty()) {
        throw StoreError("the store has no sync state");
    }
    return integer(rows[0][0]);
}

// With the store at revision 7, a since of 5 stays 5, 7 stays 7 and matches no rows, while 9 or -1
// becomes 0 and so asks for everything.
std::int64_t SqlStore::visibleSince(std::int64_t since, std::int64_t revision) {
    // A revision from the future means the store was restored from an older copy: start over.
    return since > revision || since < 0 ? 0 : since;
}

std::int64_t SqlStore::revision() {
    return pool_.with([](SqlConnection& db) { return currentRevision(db, ""); });
}

// Compares each table with its stored rows and writes only the differences, all under the next
// revision. Removed rows are not deleted but get status 0 and the new revision, so clients learn
// of a removal through the same filter as of any other change. An exception at any point means
// that nothing is committed.
ImportResult SqlStore::importContent(const ContentSet& content, const ImportProgress& progress) {
    checkUtf8(content);
    return write([&](SqlConnection& db) {
        SqlTransaction transaction(db, dialect_.beginWrite);
        if (!dialect_.exclusiveLock.empty()) {
            db.executeScript(dialect_.exclusiveLock);
        }
        ImportResult result;
        // Read with the lock clause before anything is compared: two imports at once could
        // otherwise both work from the same revision and choose the same next number.
        result.revision = currentRevision(db, dialect_.lockRevision);
        const std::int64_t next = result.revision + 1;
        for (const ContentTable& table : ContentTable::all()) {
            ContentSet::Rows stored;
            for (SqlRow& row :
                 db.query("SELECT " + table.columnList() + " FROM " + table.name(), {})) {
                // The id has to be read before the row is moved into the map.
                const std::int64_t id = integer(row[0]);
                stored.emplace(id, std::move(row));
            }
            const ContentDiff diff(table, stored, content.rows(table));
            const std::string upsert = upsertSql(table);
            for (const SqlRow* row : diff.upserts()) {
                // A copy, because the content is const and the revision must follow the columns as
                // the last parameter of upsertSql.
                SqlRow params = *row;
                params.emplace_back(next);
                db.execute(upsert, params);
            }
            for (std::int64_t id : diff.removals()) {
                db.execute("UPDATE " + table.name() + " SET status = 0, revision = ? WHERE id = ?",
                           {next, id});
            }
            // Compares addresses, not names, so all() must hold the very object that waves()
            // returns. It stands after the row updates, whose results the log copies.
            if (&table == &ContentTable::waves()) {
                logWaveChanges(db, diff.changedIds(), next);
            }
            result.changedRows += diff.upserts().size();
            result.removedRows += diff.removals().size();
            // The callback may be empty. It runs before the commit, so what it reports can still
            // come to nothing.
            if (progress) {
                progress(table.name() + ": " + std::to_string(diff.upserts().size()) +
                         " new or changed, " + std::to_string(diff.removals().size()) + " removed");
            }
        }
        // Leaves without a commit, so the log cleanup done by logWaveChanges does not take effect
        // either. Repeating an import thus keeps the revision, and clients have nothing new to
        // fetch.
        if (result.changedRows + result.removedRows == 0) {
            return result;
        }
        // In the same transaction as the rows, so no reader can see the new number without the new
        // content or the other way round.
        db.execute("UPDATE sync_state SET revision = ? WHERE singleton = 1", {next});
        transaction.commit();
        result.revision = next;
        return result;
    });
}

// Returns the changed rows together with the revision of their snapshot, which is the value to
// pass as since next time. Rows with status 0 are included, so that removals reach the client.
BaseDataDelta SqlStore::baseDataSince(std::int64_t since) {
    return pool_.with([&](SqlConnection& db) {
        SqlTransaction transaction(db, dialect_.beginRead);
        BaseDataDelta delta;
        delta.revision = currentRevision(db, "");
        const std::int64_t from = visibleSince(since, delta.revision);
        // The result carries no table names, so a table is known only by its place in this list; a
        // change of order changes what callers read.
        for (const ContentTable* table : {&ContentTable::pages(), &ContentTable::levels(),
                                          &ContentTable::towers(), &ContentTable::monsters()}) {
            delta.tables.push_back(db.query("SELECT " + table->columnList() + " FROM " +
                                                table->name() + " WHERE revision > ? ORDER BY id",
                                            {from}));
        }
        transaction.commit();
        return delta;
    });
}

// Digests the whole content and keeps the result until the revision moves. The usual call costs
// one small query; after an import one caller reads all tables while the others wait at the mutex
// and then find the stamp ready.
ContentStamp SqlStore::contentStamp() {
    const std::int64_t current = revision();
    std::lock_guard<std::mutex> lock(stampMutex_);
    if (stamp_ && stamp_->revision == current) {
        return *stamp_;
    }
    stamp_ = pool_.with([this](SqlConnection& db) {
        SqlTransaction transaction(db, dialect_.beginRead);
        ContentStamp stamp;
        // Read again inside the snapshot, because an import may have committed since the check
        // above. The token is then stored with the revision it was computed from.
        stamp.revision = currentRevision(db, "");
        ContentSet content;
        for (const ContentTable& table : ContentTable::all()) {
            for (const SqlRow& row :
                 db.query("SELECT " + table.columnList() + " FROM " + table.name(), {})) {
                content.put(table, row);
            }
        }
        stamp.token = ContentDigest::tokenOf(content);
        transaction.commit();
        return stamp;
    });
    return *stamp_;
}

// Counts a changed row once, however often it changed. With since 3 and the store at 5, a row
// changed at 4 and 5 has two entries, but the first has superseded = 5, which is not above 5, so
// only the second counts.
WaveCount SqlStore::waveCountSince(std::int64_t since) {
    static const std::string sql = std::string("SELECT COUNT(*)") + kWaveLogAsOf;
    return pool_.with([&](SqlConnection& db) {
        SqlTransaction transaction(db, dialect_.beginRead);
        WaveCount count;
        count.revision = currentRevision(db, "");
        const std::int64_t from = visibleSince(since, count.revision);
        auto rows = db.query(sql, {from, count.revision, count.revision});
        count.total = integer(rows.at(0).at(0));
        transaction.commit();
        return count;
    });
}

// Reads the next page of a download by position instead of by offset: it continues after the last
// revision and id delivered. As the filter uses the pinned revision, rows that an import adds
// between two pages stay out of this download.
WavePage SqlStore::wavesAfter(const SyncToken::WaveCursor& cursor, std::int64_t limit) {
    // The pair is compared as a whole: after (4, 7) come (4, 9) and (5, 1), but not (4, 2). The
    // ORDER BY must use the same pair, or pages would skip or repeat rows.
    static const std::string sql = "SELECT " + prefixedColumns(ContentTable::waves(), "l") +
                                   ",l.revision" + kWaveLogAsOf +
                                   " AND (l.revision, l.id) > (?, ?) ORDER BY l.revision, l.id"
                                   " LIMIT ?";
    return pool_.with([&](SqlConnection& db) {
        SqlTransaction transaction(db, dialect_.beginRead);
        WaveCursor from = cursor;
        // A pinned revision the store never reached means it was restored from an older copy:
        // the download starts over from everything.
        const std::int64_t current = currentRevision(db, "");
        if (from.pinned > current) {
            from = {0, current, 0, 0};
        }
        WavePage page = pageOf(db.query(
            sql, {from.since, from.pinned, from.pinned, from.afterRevision, from.afterId, limit}));
        // May differ from the pin that was passed in, after the restart above, so the caller has
        // to continue with this one.
        page.revision = from.pinned;
        transaction.commit();
        return page;
    });
}

// Pages by offset against the store's revision at the time of each call. Pages fit together only
// as long as the revision they return stays the same; wavesAfter has no such condition.
WavePage SqlStore::wavesSince(std::int64_t since, std::int64_t offset, std::int64_t limit) {
    static const std::string sql = "SELECT " + prefixedColumns(ContentTable::waves(), "l") +
                                   ",l.revision" + kWaveLogAsOf +
                                   " ORDER BY l.revision, l.id LIMIT ? OFFSET ?";
    return pool_.with([&](SqlConnection& db) {
        SqlTransaction transaction(db, dialect_.beginRead);
        const std::int64_t current = currentRevision(db, "");
        WavePage page =
            pageOf(db.query(sql, {visibleSince(since, current), current, current, limit, offset}));
        page.revision = current;
        transaction.commit();
        return page;
    });
}

// The rows of a page read with their change's revision last; that column goes, noted as where
// the next page starts.
WavePage SqlStore::pageOf(std::vector<SqlRow> rows) {
    // Relies on both queries selecting the wave's id first and the log's revision last. An empty
    // page leaves lastRevision and lastId as WavePage initializes them.
    WavePage page;
    if (!rows.empty()) {
        // Must be read before the loop below removes the revision column from the rows.
        page.lastRevision = integer(rows.back().back());
        page.lastId = integer(rows.back().front());
    }
    for (SqlRow& row : rows) {
        row.pop_back();
    }
    page.rows = std::move(rows);
    return page;
}

// No value means the setting was never stored, which differs from one stored as empty text.
std::optional<std::string> SqlStore::setting(const std::string& name) {
    return pool_.with([&](SqlConnection& db) -> std::optional<std::string> {
        auto rows = db.query("SELECT value FROM server_settings WHERE name = ?", {name});
        if (rows.empty()) {
            return std::nullopt;
        }
        return text(rows[0][0]);
    });
}

void SqlStore::setSetting(const std::string& name, const std::string& value) {
    if (!engine::Utf8::isValid(value)) {
        throw ContentError("the setting " + name + " is not valid UTF-8");
    }
    // A single statement, which takes effect as a whole, so no transaction is opened around it.
    write([&](SqlConnection& db) {
        db.execute(
            "INSERT INTO server_settings (name, value) VALUES (?, ?) "
            "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
            {name, value});
    });
}

// The latest report replaces all the player's values. The time is taken when the work runs, not
// when it is handed to report.
void SqlStore::savePlayer(const PlayerReport& player) {
    report([&](SqlConnection& db) {
        db.execute(
            "INSERT INTO players (install_id, nickname, gems, app_version, updated_at) "
            "VALUES (?, ?, ?, ?, ?) ON CONFLICT (install_id) DO UPDATE SET "
            "nickname = excluded.nickname, gems = excluded.gems, "
            "app_version = excluded.app_version, updated_at = excluded.updated_at",
            {player.installId, player.nickname, player.gems, player.appVersion, nowMicros()});
    });
}

std::optional<PlayerRecord> SqlStore::player(const std::string& installId) {
    return pool_.with([&](SqlConnection& db) -> std::optional<PlayerRecord> {
        auto rows = db.query("SELECT nickname, app_version, gems FROM players WHERE install_id = ?",
                             {installId});
        if (rows.empty()) {
            return std::nullopt;
        }
        // Filled by position, so the order of the selected columns and of the fields in
        // PlayerRecord must change together.
        return PlayerRecord{text(rows[0][0]), text(rows[0][1]), integer(rows[0][2])};
    });
}

// Checks the reported level against the current content, then updates the player's entry and the
// board's version. On either refusal nothing is written, and the outcome, set from inside the
// work, tells the caller why.
ReportOutcome SqlStore::saveLeaderboard(const LeaderboardReport& entry) {
    ReportOutcome outcome = ReportOutcome::Stored;
    // The check and the write in one transaction: no import commits between them.
    report([&](SqlConnection& db) {
        // Called only for the lock its suffix takes; the number itself is not needed.
        if (!dialect_.shareRevision.empty()) {
            currentRevision(db, dialect_.shareRevision);
        }
        // Winning the last level of a page opens one past it, so that is the furthest level a
        // page can report.
        const auto highest =
            db.query("SELECT MAX(level_num) FROM t_tf_level WHERE page_id = ? AND status = 1",
                     {entry.pageId});
        // MAX over no rows still returns one row, holding null. integer would turn that into 0 and
        // let level 1 of an unknown page through, hence the test for null.
        if (highest.empty() || std::holds_alternative<std::monostate>(highest[0][0])) {
            outcome = ReportOutcome::UnknownPage;
            return;
        }
        // If the highest active level is 10, a report of 11 is accepted and 12 is refused.
        if (entry.level > integer(highest[0][0]) + 1) {
            outcome = ReportOutcome::LevelBeyondPage;
            return;
        }
        // Nickname, gems and score follow the latest report, but the level never falls, and
        // reached_at moves only when the level rises. With level 5 stored at time 100, a second
        // report of 5 at 200 keeps 100, and with it the place among equals; a report of 6 takes
        // the new time. The right-hand sides all see the old row, so the order of the assignments
        // does not matter.
        db.execute(
            "INSERT INTO leaderboard (install_id, page_id, furthest_level, nickname, gems, score, "
            "reached_at) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (install_id, page_id) DO UPDATE "
            "SET nickname = excluded.nickname, gems = excluded.gems, score = excluded.score, "
            "reached_at = CASE WHEN excluded.furthest_level > leaderboard.furthest_level "
            "THEN excluded.reached_at ELSE leaderboard.reached_at END, "
            "furthest_level = CASE WHEN excluded.furthest_level > leaderboard.furthest_level "
            "THEN excluded.furthest_level ELSE leaderboard.furthest_level END",
            {entry.installId, entry.pageId, entry.level, entry.nickname, entry.gems, entry.score,
             nowMicros()});
        // Any shard will do: each stored report moves the sum on.
        const auto shard =
            static_cast<std::int64_t>(std::hash<std::string>{}(entry.installId) % kBoardShards);
        // Shares the transaction of the entry above, so the new version and the new entry become
        // visible together. It also counts reports that change only a nickname or the score.
        db.execute(
            "INSERT INTO leaderboard_versions (page_id, shard, version) VALUES (?, ?, 1) "
            "ON CONFLICT (page_id, shard) DO UPDATE SET "
            "version = leaderboard_versions.version + 1",
            {entry.pageId, shard});
    });
    return outcome;
}

// Reads the page and the asker's rank from one snapshot, so the two agree. The rank covers the
// whole board, whatever the offset and limit.
LeaderboardPage SqlStore::leaderboard(std::int64_t pageId, const std::string& installId,
                                      std::int64_t offset, std::int64_t limit) {
    return pool_.with([&](SqlConnection& db) {
        SqlTransaction transaction(db, dialect_.beginRead);
        LeaderboardPage page;
        page.revision = currentRevision(db, "");
        for (const SqlRow& row : db.query(
                 "SELECT nickname, gems, furthest_level, score FROM leaderboard WHERE page_id = ? "
                 "ORDER BY furthest_level DESC, reached_at, install_id LIMIT ? OFFSET ?",
                 {pageId, limit, offset})) {
            page.entries.push_back(
                {text(row[0]), integer(row[1]), integer(row[2]), integer(row[3])});
        }
        auto asker = db.query(
            "SELECT furthest_level, reached_at FROM leaderboard WHERE install_id = ? AND "
            "page_id = ?",
            {installId, pageId});
        // Without an entry on this board the asker gets no rank, and askerRank keeps its initial
        // value.
        if (!asker.empty()) {
            const std::int64_t level = integer(asker[0][0]);
            const std::int64_t reached = integer(asker[0][1]);
            // Counts the entries that sort before the asker's and must mirror the ORDER BY above,
            // ties included. For an asker at level 6, with others at 8, at 6 reached earlier, at 6
            // reached later and at 3, two are ahead and the rank is 3.
            auto ahead = db.query(
                "SELECT COUNT(*) FROM leaderboard WHERE page_id = ? AND (furthest_level > ? OR "
                "(furthest_level = ? AND (reached_at < ? OR (reached_at = ? AND install_id < ?))))",
                {pageId, level, level, reached, reached, installId});
            page.askerRank = integer(ahead.at(0).at(0)) + 1;
        }
        transaction.commit();
        return page;
    });
}

// Gives two numbers that together tell whether an answer about this page may have changed: the
// revision moves with an import, the sum with each stored report. One statement reads both, so
// they belong to the same moment without a transaction. Shards at 2 and 5 give 7, and a page
// without reports gives 0 through COALESCE. The cast is there because PostgreSQL sums BIGINT
// values as NUMERIC.
AnswerVersion SqlStore::answerVersion(std::int64_t pageId) {
    return pool_.with([&](SqlConnection& db) {
        auto rows = db.query(
            "SELECT s.revision, COALESCE((SELECT CAST(SUM(b.version) AS BIGINT) FROM "
            "leaderboard_versions b WHERE b.page_id = ?), 0) FROM sync_state s "
            "WHERE s.singleton = 1",
            {pageId});
        if (rows.empty()) {
            throw StoreError("the store has no sync state");
        }
        return AnswerVersion{integer(rows[0][0]), integer(rows[0][1])};
    });
}

}  // namespace server
