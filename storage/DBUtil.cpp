#include "storage/DBUtil.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/services/UserDefault.h"
#include "storage/DBDataAccess.h"
#include "storage/DottedVersion.h"
#include "storage/SqlText.h"
#include "storage/UserDefaultUtil.h"
#include "util/NumberText.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDatabaseName = "game.db";
constexpr const char* kVersionQuery = "select versionnum from db_version  where name='database'";
constexpr const char* kNewCopySuffix = ".new";
constexpr const char* kDamagedSuffix = ".damaged-";
// The health check reads each of these, so a working copy that lacks one counts as damaged. The
// names go into the SQL unquoted and must stay plain identifiers.
constexpr const char* kGameTables[] = {"db_version",
                                       "t_tf_page",
                                       "t_tf_level",
                                       "t_tf_tower",
                                       "t_tf_monster",
                                       "t_tf_level_monster",
                                       "t_tf_level_monster_temp",
                                       "adv",
                                       "app_items"};

constexpr const char* kOpenFailed = "打开数据库失败";
constexpr const char* kSearchFailed = "查询失败";
constexpr const char* kCountFailed = "查询记录条数失败";
constexpr const char* kBeginFailed = "开始事务记录失败";
constexpr const char* kInsertFailed = "插入记录失败";
constexpr const char* kUpdateFailed = "修改记录失败";
constexpr const char* kDeleteFailed = "删除记录失败";
constexpr const char* kRollbackFailed = "回滚事务记录失败";
constexpr const char* kCommitFailed = "提交事务记录失败";
constexpr const char* kBatchFailed = "批量修改记录失败";
constexpr const char* kTableExistFailed = "查询表是否存在失败";
constexpr const char* kTableFailed = "创建表失败";
constexpr const char* kCopyFailed = "复制数据库失败";
constexpr const char* kDamaged = "数据库已损坏";

// The code may come from SQLite, errno or a std::error_code, depending on the step that failed. A
// null reason is printed as empty text, because passing null to %s is undefined.
void logFailure(const char* failedAction, int code, const char* reason) {
    engine::log("%s，错误码:%d，错误原因:%s\n", failedAction, code, reason ? reason : "");
}

// sqlite3_exec calls this once per result row; a non-zero return would abort the query. NULL
// values are left out, which is how DBRow marks them.
int searchDataCallback(void* data, int columns, char** values, char** names) {
    DBRow row;
    for (int i = 0; i < columns; ++i) {
        if (names[i] != nullptr && values[i] != nullptr) {
            // emplace keeps the first of two result columns with the same name.
            row.emplace(names[i], values[i]);
        }
    }
    static_cast<DBRowSet*>(data)->push_back(std::move(row));
    return 0;
}

// Each row overwrites the last, so the query should yield a single row. With no row at all the
// caller's starting value stays.
int searchDataCountCallback(void* data, int columns, char** values, char** /*names*/) {
    const char* first = columns > 0 ? values[0] : nullptr;
    *static_cast<int*>(data) = first ? NumberText::truncateToInt(NumberText::toDouble(first)) : 0;
    return 0;
}

// Looking at the first character is enough for a count(): it has no leading zeros, so "0" gives
// false and "1" or "10" gives true.
int isExistTableCallback(void* data, int columns, char** values, char** /*names*/) {
    const char* first = columns > 0 ? values[0] : nullptr;
    *static_cast<bool*>(data) = first != nullptr && first[0] != '0';
    return 0;
}

// A NULL still adds an empty entry, so the vector has one element per row.
int collectFirstColumns(void* data, int columns, char** values, char** /*names*/) {
    const char* first = columns > 0 ? values[0] : nullptr;
    static_cast<std::vector<std::string>*>(data)->emplace_back(first ? first : "");
    return 0;
}

// The working copy is a file of the writable directory: it is looked for there by its full path,
// never along the resource search paths.
bool isFileAt(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Local time to the second: eight digits, a dash and six digits, 15 characters in all. Two calls
// within one second give the same text, so a caller that needs a unique name must add to it.
std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return std::string(text, length);
}

// Compares the files themselves, not the path texts, so a link or another spelling of the same
// path still matches. A missing file gives false instead of an exception.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void logBusy(const std::string& working) {
    engine::log("DBUtil: %s is busy with another program; the working copy is kept as it is",
                working.c_str());
}

}  // namespace

// Leaves any connection as it is: the process is ending when the gateway goes away.
DBUtil::~DBUtil() = default;

std::string DBUtil::workingCopyPath() {
    return engine::FileUtils::getInstance().getWritablePath() + kDatabaseName;
}

// `work` must return a value, and one that does not depend on the connection, which is closed
// before the value is handed back. If opening fails, `work` still runs and its statements report
// the failure through execute().
template <typename Work>
auto DBUtil::withOwnConnection(Work work) {
    // db_ is emptied first because openDBWithName() closes whatever it finds there, which would
    // end an open batch.
    sqlite3* batch = std::exchange(db_, nullptr);
    openDBWithName(kDatabaseName);
    auto result = work();
    closeDB();
    db_ = batch;
    return result;
}

void DBUtil::initDB() {
    const WorkingCopy state = checkWorkingCopy();
    if (state == WorkingCopy::Busy) {
        // The default item can be seeded at the next launch; waiting on every statement here
        // would only hold the game up.
        logBusy(workingCopyPath());
        return;
    }
    if (state != WorkingCopy::Usable) {
        // A failed copy has logged why; the game goes on with the working copy it has.
        [[maybe_unused]] const bool copied = copyDBFile();
    }
    DBDataAccess::getInstance()->initItemData();
}

DBUtil::WorkingCopy DBUtil::checkWorkingCopy() {
    if (!isFileAt(workingCopyPath())) {
        return WorkingCopy::Missing;
    }
    // A busy copy is neither missing a version nor damaged: it is somebody else's turn.
    std::string stored;
    const int read = withOwnConnection([&] {
        DBRowSet rows;
        const int code = query(kVersionQuery, searchDataCallback, &rows);
        if (!rows.empty() && rows.front().count("versionnum") != 0) {
            stored = rows.front().at("versionnum");
        }
        return code;
    });
    if (isBusy(read)) {
        return WorkingCopy::Busy;
    }
    if (stored.empty() || DottedVersion::isOlder(stored, DB_VERSION)) {
        return WorkingCopy::Outdated;
    }
    // A readable version row says nothing about the pages of the other tables.
    const WorkingCopy health = checkHealth();
    if (health == WorkingCopy::Damaged) {
        setAsideDamagedCopy();
    }
    return health;
}

DBUtil::WorkingCopy DBUtil::checkHealth() {
    return withOwnConnection([&] {
        std::vector<std::string> verdict;
        // Not quick_check: it passes an index whose entries no longer match its table, through
        // which lookups silently miss rows. The shipped file is small enough for the full check.
        const int checked = query("pragma integrity_check", collectFirstColumns, &verdict);
        if (isBusy(checked)) {
            return WorkingCopy::Busy;
        }
        if (checked != SQLITE_OK || verdict != std::vector<std::string>{"ok"}) {
            logFailure(kDamaged, checked == SQLITE_OK ? SQLITE_CORRUPT : checked,
                       verdict.empty() ? sqlite3_errmsg(db_) : verdict.front().c_str());
            return WorkingCopy::Damaged;
        }
        for (const char* table : kGameTables) {
            const int read = query(std::string("select * from ") + table + " limit 1");
            if (isBusy(read)) {
                return WorkingCopy::Busy;
            }
            if (read != SQLITE_OK) {
                logFailure(kDamaged, read, sqlite3_errmsg(db_));
                return WorkingCopy::Damaged;
            }
        }
        return WorkingCopy::Usable;
    });
}

void DBUtil::setAsideDamagedCopy() {
    const std::string working = workingCopyPath();
    std::string aside = working + kDamagedSuffix + timeStamp();
    // Avoids a name already taken: the second copy within the same second ends in "-2", the next
    // in "-3".
    for (int n = 2; fs::exists(aside); ++n) {
        aside = working + kDamagedSuffix + timeStamp() + "-" + std::to_string(n);
    }
    std::error_code error;
    // If the rename fails, the damaged file stays in place and the installation that follows
    // renames the new copy over it.
    fs::rename(working, aside, error);
    if (error) {
        logFailure(kDamaged, error.value(), ("cannot set aside " + working).c_str());
    } else {
        logFailure(kDamaged, SQLITE_CORRUPT, ("kept as " + aside).c_str());
    }
}

std::string DBUtil::getDBVersion() {
    const DBRowSet rows = searchData(kVersionQuery);
    if (rows.empty()) {
        return {};
    }
    auto version = rows.front().find("versionnum");
    return version == rows.front().end() ? std::string() : version->second;
}

bool DBUtil::copyDBFile() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string working = workingCopyPath();
    const std::string shipped = files.fullPathForFilename(kDatabaseName);
    if (shipped.empty()) {
        logFailure(kCopyFailed, ENOENT, "no shipped game.db among the resources");
        return false;
    }
    // The lookup must not mistake the working copy for the shipped one.
    if (sameFile(shipped, working)) {
        logFailure(kCopyFailed, 0,
                   ("the working copy was found as the shipped one: " + shipped).c_str());
        return false;
    }
    return installShippedCopy(shipped, working);
}

bool DBUtil::installShippedCopy(const std::string& shipped, const std::string& working) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string contents = files.getStringFromFile(shipped);
    if (contents.empty()) {
        logFailure(kCopyFailed, EIO, ("cannot read " + shipped).c_str());
        return false;
    }
    const std::string fresh = working + kNewCopySuffix;
    if (!files.writeFileAtomically(fresh, contents)) {
        logFailure(kCopyFailed, errno, ("cannot write " + fresh).c_str());
        files.removeFile(fresh);
        return false;
    }
    std::error_code error;
    const auto written = fs::file_size(fresh, error);
    if (error || written != contents.size()) {
        logFailure(kCopyFailed, error.value(), ("incomplete copy " + fresh).c_str());
        files.removeFile(fresh);
        return false;
    }
    // Held until the new copy is in place: nobody writes the old one meanwhile, and a journal
    // an earlier crash left beside it has been played back by SQLite itself.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(nullptr, sqlite3_close);
    if (isBusy(lockForReplacement(working, guard))) {
        logBusy(working);
        files.removeFile(fresh);
        return false;
    }
    // The new copy lacks what was downloaded into the old one, so the downloads start over. The
    // stamps are cleared on disk before the copy is put in place: a crash at any moment leaves
    // either the old copy or a new one that asks for everything.
    UserDefaultUtil::setTFBaseDataRequestTime("");
    UserDefaultUtil::setTFLevelMonterRequestTime("");
    if (!engine::UserDefault::getInstance().flush()) {
        logFailure(kCopyFailed, EIO, "cannot store the cleared download stamps");
        files.removeFile(fresh);
        return false;
    }
    fs::rename(fresh, working, error);
    if (error) {
        logFailure(kCopyFailed, error.value(), error.message().c_str());
        files.removeFile(fresh);
        return false;
    }
    return true;
}

int DBUtil::lockForReplacement(const std::string& working,
                               std::unique_ptr<sqlite3, int (*)(sqlite3*)>& guard) const {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(working.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    guard.reset(db);
    if (opened != SQLITE_OK) {
        return SQLITE_OK;  // no database there that anybody could be writing
    }
    sqlite3_busy_timeout(db, busyTimeoutMs_);
    const int locked = sqlite3_exec(db, "begin exclusive", nullptr, nullptr, nullptr);
    return isBusy(locked) ? locked : SQLITE_OK;
}

void DBUtil::openDBWithName(const std::string& name) {
    // A handle left open would otherwise be lost together with its locks.
    closeDB();
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + name;
    const int result = sqlite3_open(path.c_str(), &db_);
    if (result != SQLITE_OK) {
        logFailure(kOpenFailed, result, nullptr);
        return;
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
}

void DBUtil::closeDB() {
    if (db_ != nullptr) {
        // Closing a connection with an open transaction rolls that transaction back.
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

// Returns the SQLite result code, or SQLITE_MISUSE when nothing was run. Without a callback,
// result rows are discarded.
int DBUtil::execute(const std::string& sql, const char* failedAction, RowCallback callback,
                    void* rows) {
    if (db_ == nullptr) {
        logFailure(failedAction, SQLITE_MISUSE, "no open database");
        return SQLITE_MISUSE;
    }
    // SQLite would read the text only up to the NUL and run what stands before it.
    if (sql.find('\0') != std::string::npos) {
        logFailure(failedAction, SQLITE_MISUSE, "the statement holds a NUL byte");
        return SQLITE_MISUSE;
    }
    char* reason = nullptr;
    const int result = sqlite3_exec(db_, sql.c_str(), callback, rows, &reason);
    if (result != SQLITE_OK) {
        logFailure(failedAction, result, reason);
    }
    // The message was allocated by SQLite and belongs to the caller, so it is released here after
    // logging.
    if (reason != nullptr) {
        sqlite3_free(reason);
    }
    return result;
}

int DBUtil::query(const std::string& sql, RowCallback callback, void* rows) {
    if (db_ == nullptr) {
        return SQLITE_MISUSE;
    }
    return sqlite3_exec(db_, sql.c_str(), callback, rows, nullptr);
}

// An empty result can mean no match or a failed query; only the log tells them apart.
DBRowSet DBUtil::searchData(const std::string& sql) {
    return withOwnConnection([&] {
        DBRowSet rows;
        execute(sql, kSearchFailed, searchDataCallback, &rows);
        return rows;
    });
}

int DBUtil::searchDataCount(const std::string& sql) {
    return withOwnConnection([&] {
        int count = 0;
        execute(sql, kCountFailed, searchDataCountCallback, &count);
        return count;
    });
}

bool DBUtil::writeInOwnTransaction(const std::string& sql, const char* failedAction) {
    return withOwnConnection([&] {
        // Without a transaction the statement would run on its own and could not be undone.
        if (beginTransaction() != SQLITE_OK) {
            return false;
        }
        const int result = execute(sql, failedAction);
        // Both results count, because a successful rollback also returns SQLITE_OK. A constraint
        // failure gives result 19, the rollback returns 0, and the answer is still false.
        return comitTransaction(result) == SQLITE_OK && result == SQLITE_OK;
    });
}

bool DBUtil::insertData(const std::string& sql) {
    return writeInOwnTransaction(sql, kInsertFailed);
}

bool DBUtil::updateData(const std::string& sql) {
    return writeInOwnTransaction(sql, kUpdateFailed);
}

bool DBUtil::deleteData(const std::string& sql) {
    return writeInOwnTransaction(sql, kDeleteFailed);
}

// Opening closes any connection left in db_, so a batch still open is rolled back. A failed BEGIN
// becomes the batch's first failure, which makes batchData() skip its statements.
void DBUtil::beginBatch() {
    openDBWithName(kDatabaseName);
    batchOpen_ = true;
    batchResult_ = beginTransaction();
    batchInTransaction_ = batchResult_ == SQLITE_OK;
}

int DBUtil::batchData(const std::string& sql) {
    // After a failure nothing of the batch will be kept, so the rest need not run.
    if (batchOpen_ && batchResult_ != SQLITE_OK) {
        return batchResult_;
    }
    // Outside a batch the statement runs on the connection the caller opened, and its failure is
    // returned but not remembered.
    const int result = execute(sql, kBatchFailed);
    if (batchOpen_ && result != SQLITE_OK) {
        batchResult_ = result;
    }
    return result;
}

bool DBUtil::endBatch() {
    int outcome = batchResult_;
    if (!batchOpen_) {
        // Without beginBatch() the caller is expected to have opened the connection and begun the
        // transaction itself, so only the commit is left.
        outcome = execute("commit transaction", kCommitFailed);
    } else if (batchInTransaction_) {
        const int ending = comitTransaction(batchResult_);
        // The first failure outlives a successful rollback: with batchResult_ 19 and a rollback
        // returning 0, the outcome stays 19.
        outcome = outcome == SQLITE_OK ? ending : outcome;
    }
    const bool committed = outcome == SQLITE_OK;
    if (batchOpen_ && !committed) {
        logFailure(kBatchFailed, outcome, "nothing of the batch was kept");
    }
    closeDB();
    batchOpen_ = false;
    batchInTransaction_ = false;
    batchResult_ = SQLITE_OK;
    return committed;
}

int DBUtil::beginTransaction() {
    // A plain BEGIN takes no lock yet, so a later statement can still fail because the database is
    // busy.
    return execute("begin transaction", kBeginFailed);
}

// Returns the code of the commit or rollback, not of the work, so callers must check `result` as
// well.
int DBUtil::comitTransaction(int result) {
    if (result != SQLITE_OK) {
        return execute("rollback transaction", kRollbackFailed);
    }
    return execute("commit transaction", kCommitFailed);
}

// Works on the connection already open, so createTable() and deleteTable() call it inside their
// own. False also covers a closed database and a failed query.
bool DBUtil::isExistTableByName(const std::string& name) {
    if (db_ == nullptr) {
        return false;
    }
    bool exists = false;
    const std::string sql =
        "select count(type) from sqlite_master where type = 'table' and name = " +
        SqlText::quote(name);
    if (execute(sql, kTableExistFailed, isExistTableCallback, &exists) != SQLITE_OK) {
        return false;
    }
    return exists;
}

void DBUtil::createTable(const std::string& sql, const std::string& name) {
    withOwnConnection([&] {
        if (!isExistTableByName(name)) {
            execute(sql, kTableFailed);
        }
        // The value is unused; withOwnConnection() needs one to return.
        return 0;
    });
}

// Existence is checked inside the transaction that runs `sql`. When the table is missing, an empty
// transaction is committed, and failures show only in the log.
void DBUtil::deleteTable(const std::string& sql, const std::string& name) {
    withOwnConnection([&] {
        if (beginTransaction() != SQLITE_OK) {
            return 0;
        }
        int result = SQLITE_OK;
        if (isExistTableByName(name)) {
            result = execute(sql, kTableFailed);
        }
        comitTransaction(result);
        return 0;
    });
}
