#pragma once

#include <memory>
#include <string>

#include "storage/DBRowSet.h"
#include "util/Singleton.h"

struct sqlite3;

// Version of the data in the database shipped with this build.
inline constexpr const char* DB_VERSION = "1.0.0";

// The gateway to the game database "game.db" in the writable directory. Every call runs to the
// end on the caller's thread; failures are logged, never thrown or returned. Outside a batch no
// connection stays open between calls.
class DBUtil : public Singleton<DBUtil> {
public:
    virtual ~DBUtil();

    // Installs the shipped database when the working copy is missing or older, then makes sure
    // the default app item exists.
    void initDB();
    std::string getDBVersion();
    // Replaces the working copy with the shipped one; on any failure the old copy stays.
    bool copyDBFile();

    void openDBWithName(const std::string& name);
    void closeDB();

    DBRowSet searchData(const std::string& sql);
    int searchDataCount(const std::string& sql);
    void insertData(const std::string& sql);
    void updateData(const std::string& sql);
    void deleteData(const std::string& sql);

    // One connection and one transaction for many statements; a failed statement is logged and
    // the rest still run and are committed.
    void beginBatch();
    void batchData(const std::string& sql);
    void endBatch();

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

    int execute(const std::string& sql, const char* failedAction, RowCallback callback = nullptr,
                void* rows = nullptr);
    // Runs `work` on a connection of its own; an open batch keeps its connection meanwhile.
    template <typename Work>
    auto withOwnConnection(Work work);
    int writeInOwnTransaction(const std::string& sql, const char* failedAction);
    bool installShippedCopy(const std::string& shipped, const std::string& working);

    sqlite3* db_ = nullptr;
};
