#pragma once

#include <memory>
#include <string>
#include <vector>

#include "storage/LevelMonster.h"
#include "storage/RecordColumns.h"

struct sqlite3;
struct sqlite3_stmt;

// The wave download's hold on game.db: a connection of its own, separate from the per-call
// handle of DBUtil, with a busy time-out. Pages arrive over many frames with network waits
// between them, so rows are staged in a table private to this connection (no lock on the game
// tables meanwhile) and reach the wave table only in the merge, just before the commit. All or
// nothing: after any failure the rest is skipped and commit() rolls back. Destroying an
// uncommitted batch rolls it back.
class WaveBatch {
public:
    static constexpr int kBusyTimeoutMs = 5000;

    // Null, logged, when the database cannot be opened or the staging table made.
    static std::unique_ptr<WaveBatch> open(const std::string& path,
                                           const RecordColumns<LevelMonster>& columns);
    ~WaveBatch();
    WaveBatch(const WaveBatch&) = delete;
    WaveBatch& operator=(const WaveBatch&) = delete;

    [[nodiscard]] bool clearStaged();
    // A row holding a NUL byte in a text is refused: SQL text and the readers' C strings would
    // end there.
    [[nodiscard]] bool stage(const LevelMonster& row);
    // Upserts the staged rows into t_tf_level_monster by id, later pages over earlier ones, and
    // empties the staging table.
    [[nodiscard]] bool merge();
    // True only when every step and the commit succeeded; otherwise everything is rolled back.
    [[nodiscard]] bool commit();
    void rollback();
    bool hasFailed() const { return failure_ != 0; }

private:
    WaveBatch(sqlite3* db, const RecordColumns<LevelMonster>& columns);
    bool prepare();
    bool run(const std::string& sql, const char* failedAction);
    void fail(int code, const char* failedAction, const char* reason);
    void close();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    // The staged row's numbers as text, by column.
    std::vector<std::string> numberTexts_;
    const RecordColumns<LevelMonster>& columns_;
    bool inTransaction_ = false;
    int failure_ = 0;
};
