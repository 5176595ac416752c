/*
 * Gathers wave rows in a temporary table and moves them into the wave table inside one
 * transaction. The order is open, then stage and merge as often as needed, then commit;
 * clearStaged drops rows not yet merged. open prepares a single insert statement that each stage
 * call reuses. The first error code is kept in failure_, which makes later run and stage calls
 * return false at once, until commit or the destructor rolls back.
 */
#include "storage/WaveBatch.h"

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "util/NumberText.h"

namespace {

constexpr const char* kOpenFailed = "打开数据库失败";
constexpr const char* kBeginFailed = "开始事务记录失败";
constexpr const char* kBatchFailed = "批量修改记录失败";
constexpr const char* kCommitFailed = "提交事务记录失败";
constexpr const char* kRollbackFailed = "回滚事务记录失败";
// Must name the table that prepare() creates. The "temp." prefix ties it to this connection's
// temporary schema, even if the database file had a table of the same name.
constexpr const char* kStage = "temp.wave_stage";

// A null reason is logged as empty text, because passing null for %s is undefined.
void logFailure(const char* failedAction, int code, const char* reason) {
    engine::log("%s，错误码:%d，错误原因:%s\n", failedAction, code, reason ? reason : "");
}

}  // namespace

// The columns are held by reference, so the caller's object has to outlive the batch.
WaveBatch::WaveBatch(sqlite3* db, const RecordColumns<LevelMonster>& columns)
    : db_(db), columns_(columns) {}

std::unique_ptr<WaveBatch> WaveBatch::open(const std::string& path,
                                           const RecordColumns<LevelMonster>& columns) {
    sqlite3* db = nullptr;
    // Never creates the file: a missing game.db is a failure, not an empty database.
    // The connection is the batch's alone and used on one thread: no locking around each call.
    const int result =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. It supplies the message
        // and must still be closed; closing null does nothing.
        logFailure(kOpenFailed, result, db ? sqlite3_errmsg(db) : nullptr);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The batch owns the connection from here, so when prepare() fails its destructor finishes the
    // clean-up.
    std::unique_ptr<WaveBatch> batch(new WaveBatch(db, columns));
    if (!batch->prepare()) {
        return nullptr;
    }
    return batch;
}

WaveBatch::~WaveBatch() {
    rollback();
    close();
}

// The order of the statements matters: temp_store cannot change inside a transaction, and changing
// it drops existing temporary tables. A plain begin takes no lock yet; the merge is the first to
// need one on the game's file.
bool WaveBatch::prepare() {
    // The staged rows live in memory: a download's few megabytes would otherwise spill to a
    // temporary file, written page by page, only to be read back once by the merge.
    if (!run("pragma temp_store = memory", kBatchFailed) ||
        !run("create temp table wave_stage (" + columns_.nameList() + ")", kBatchFailed) ||
        !run("begin transaction", kBeginFailed)) {
        return false;
    }
    inTransaction_ = true;
    std::string sql =
        std::string("insert into ") + kStage + " (" + columns_.nameList() + ") values (";
    // Three columns give "?,?,?".
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        sql += i == 0 ? "?" : ",?";
    }
    sql += ")";
    // One slot for each column, sized once. Slots of columns that are not floats stay unused.
    numberTexts_.resize(columns_.size());
    const int result = sqlite3_prepare_v2(db_, sql.c_str(), -1, &insert_, nullptr);
    if (result != SQLITE_OK) {
        fail(result, kBatchFailed, sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool WaveBatch::run(const std::string& sql, const char* failedAction) {
    if (hasFailed()) {
        return false;
    }
    char* reason = nullptr;
    const int result = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &reason);
    // The reason belongs to SQLite's allocator, so it is logged by fail() before it is freed
    // below. Freeing null is harmless.
    if (result != SQLITE_OK) {
        fail(result, failedAction, reason);
    }
    sqlite3_free(reason);
    return result == SQLITE_OK;
}

void WaveBatch::fail(int code, const char* failedAction, const char* reason) {
    logFailure(failedAction, code, reason);
    // Later failures are logged but do not replace the first code, which is the one commit()
    // reports.
    if (failure_ == 0) {
        failure_ = code;
    }
}

bool WaveBatch::clearStaged() {
    return run(std::string("delete from ") + kStage, kBatchFailed);
}

bool WaveBatch::stage(const LevelMonster& row) {
    if (hasFailed()) {
        return false;
    }
    bool holdsNul = false;
    int result = SQLITE_OK;
    // Texts are bound without a copy: the row's own, and the numbers' written into numberTexts_,
    // all live until the row is written, and the bindings are cleared right after.
    columns_.forEachValue(row, [&](std::size_t index, const auto& value) {
        // SQLite numbers parameters from 1, the columns count from 0.
        const int parameter = static_cast<int>(index) + 1;
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, int>) {
            // Once a binding has failed, the remaining ones are skipped and the first error is
            // kept.
            result = result ? result : sqlite3_bind_int(insert_, parameter, value);
        } else if constexpr (std::is_same_v<Value, float>) {
            // The same short decimal form as the other writers, so stored values read alike.
            std::string& text = numberTexts_[index];
            // Each float column needs its own slot: SQLite holds only a pointer, and all of them
            // are read together at the step.
            text = NumberText::fromFloat(value);
            result = result ? result
                            : sqlite3_bind_text(insert_, parameter, text.data(),
                                                static_cast<int>(text.size()), SQLITE_STATIC);
        } else {
            holdsNul = holdsNul || value.find('\0') != std::string::npos;
            result = result ? result
                            : sqlite3_bind_text(insert_, parameter, value.data(),
                                                static_cast<int>(value.size()), SQLITE_STATIC);
        }
    });
    if (holdsNul) {
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        // The code is chosen here, not returned by SQLite. Being nonzero, it fails the whole batch
        // and not just this row.
        fail(SQLITE_MISUSE, kBatchFailed, "a text holds a NUL byte");
        return false;
    }
    if (result == SQLITE_OK) {
        result = sqlite3_step(insert_) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    }
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    if (result != SQLITE_OK) {
        fail(result, kBatchFailed, sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool WaveBatch::merge() {
    const std::string columns = columns_.nameList();
    // Rows are taken in the order they were staged, so if id 7 was staged twice, the later row
    // replaces the earlier one. The staging table is emptied only when the insert succeeded.
    return run("insert or replace into main.t_tf_level_monster (" + columns + ") select " +
                   columns + " from " + kStage + " order by rowid",
               kBatchFailed) &&
           clearStaged();
}

bool WaveBatch::commit() {
    // Also the answer to a second commit, or to one after rollback().
    if (!inTransaction_) {
        return false;
    }
    if (hasFailed()) {
        rollback();
        logFailure(kBatchFailed, failure_, "nothing of the batch was kept");
        return false;
    }
    // A commit can fail, for instance on a busy database, and leave the transaction open, hence
    // the rollback.
    if (!run("commit transaction", kCommitFailed)) {
        rollback();
        return false;
    }
    inTransaction_ = false;
    return true;
}

void WaveBatch::rollback() {
    if (!inTransaction_ || db_ == nullptr) {
        return;
    }
    inTransaction_ = false;
    // A failed statement may already have ended the transaction.
    if (sqlite3_get_autocommit(db_)) {
        return;
    }
    // Executed directly, because run() refuses to do anything once a failure is recorded.
    char* reason = nullptr;
    const int result = sqlite3_exec(db_, "rollback transaction", nullptr, nullptr, &reason);
    if (result != SQLITE_OK) {
        logFailure(kRollbackFailed, result, reason);
    }
    sqlite3_free(reason);
}

void WaveBatch::close() {
    // The statement has to go first: sqlite3_close refuses a connection that still has one. The
    // pointers are cleared so that a repeated call does nothing.
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}
