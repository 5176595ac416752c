#pragma once

#include <memory>
#include <string>

#include "storage/DBRowSet.h"
#include "util/Singleton.h"

struct sqlite3;

// Version of the data in the database shipped with this build.
inline constexpr const char* DB_VERSION = "1.0.0";

// The gateway to the game database "game.db" in the writable directory. Every call runs to the
// end on the caller's thread; failures are logged, never thrown. Writes tell whether they were
// committed. Outside a batch no connection stays open between calls.
class DBUtil : public Singleton<DBUtil> {
public:
    virtual ~DBUtil();

    // Installs the shipped database when the working copy is missing, older or damaged (a damaged
    // one is kept aside under a time-stamped name), then makes sure the default app item exists.
    // A copy another program keeps busy beyond the busy time-out is kept as it is (logged once):
    // busy says nothing about its version or health.
    void initDB();
    std::string getDBVersion();
    // Replaces the working copy with the shipped one and empties the download stamps first; on
    // any failure the old copy stays (at worst with empty stamps, which only repeats downloads).
    // The old copy is locked meanwhile, so one that another program is writing stays.
    [[nodiscard]] bool copyDBFile();

    // How long a statement waits for another program's lock on game.db before it fails.
    void setBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }
    int getBusyTimeout() const { return busyTimeoutMs_; }
    static constexpr int kDefaultBusyTimeoutMs = 2000;

    void openDBWithName(const std::string& name);
    void closeDB();

    DBRowSet searchData(const std::string& sql);
    int searchDataCount(const std::string& sql);
    // Each runs in a transaction of its own; true when it was committed.
    [[nodiscard]] bool insertData(const std::string& sql);
    [[nodiscard]] bool updateData(const std::string& sql);
    [[nodiscard]] bool deleteData(const std::string& sql);

    // One connection and one transaction for many statements, all or nothing: after a failed
    // BEGIN or statement the rest are skipped and endBatch() rolls back. endBatch() is true only
    // when everything was committed.
    void beginBatch();
    int batchData(const std::string& sql);
    [[nodiscard]] bool endBatch();

    int beginTransaction();
    // A non-zero result of the work rolls the transaction back, zero commits it.
    int comitTransaction(int result);

    bool isExistTableByName(const std::string& name);
    void createTable(const std::string& sql, const std::string& name);
    void deleteTable(const std::string& sql, const std::string& name);

private:
    DBUtil() = default;
    using RowCallback = int (*)(void*, int, char**, char**);

    friend class Singleton<DBUtil>;
    static std::string workingCopyPath();

    enum class WorkingCopy { Missing, Outdated, Damaged, Busy, Usable };
    // What the launch finds: a damaged copy has been set aside when this returns.
    WorkingCopy checkWorkingCopy();
    // integrity_check and one read of every game table.
    WorkingCopy checkHealth();
    void setAsideDamagedCopy();
    // Takes the exclusive lock of the copy at `working` into `guard` (SQLite plays back a journal
    // an earlier crash left); the busy code when another program holds it beyond the time-out.
    int lockForReplacement(const std::string& working,
                           std::unique_ptr<sqlite3, int (*)(sqlite3*)>& guard) const;

    int execute(const std::string& sql, const char* failedAction, RowCallback callback = nullptr,
                void* rows = nullptr);
    // The statement's result code, leaving what it means, and what to log, to the caller.
    int query(const std::string& sql, RowCallback callback = nullptr, void* rows = nullptr);
    // Runs `work` on a connection of its own; an open batch keeps its connection meanwhile.
    template <typename Work>
    auto withOwnConnection(Work work);
    bool writeInOwnTransaction(const std::string& sql, const char* failedAction);
    bool installShippedCopy(const std::string& shipped, const std::string& working);

    sqlite3* db_ = nullptr;
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
    // The state of an open batch: whether one is open, and its first failure.
    bool batchOpen_ = false;
    bool batchInTransaction_ = false;
    int batchResult_ = 0;
};
