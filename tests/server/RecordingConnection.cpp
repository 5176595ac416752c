/*
 * Wraps the connections a factory makes, so each statement is logged and then passed to the real
 * connection. The wrappers of one factory share one Log: a mutex guards its entries, and its
 * counters are atomic. The number each wrapper takes from `opened` tells the connections apart,
 * starting at 1.
 */
#include "tests/server/RecordingConnection.h"

namespace servertest {

std::vector<RecordingConnection::Entry> RecordingConnection::Log::copy() {
    std::lock_guard<std::mutex> lock(mutex);
    return entries;
}

server::ConnectionPool::Factory RecordingConnection::recording(
    server::ConnectionPool::Factory factory, std::shared_ptr<Log> log) {
    return [factory = std::move(factory), log]() -> std::unique_ptr<server::SqlConnection> {
        return std::make_unique<RecordingConnection>(factory(), log);
    };
}

RecordingConnection::RecordingConnection(std::unique_ptr<server::SqlConnection> inner,
                                         std::shared_ptr<Log> log)
    : inner_(std::move(inner)), log_(std::move(log)), id_(++log_->opened) {}

void RecordingConnection::note(const std::string& sql) {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->entries.push_back({id_, sql});
}

void RecordingConnection::executeScript(const std::string& sql) {
    // Noted before it runs, so a statement that throws is still in the log, while a COMMIT that
    // throws adds no sync.
    note(sql);
    inner_->executeScript(sql);
    if (sql.rfind("BEGIN", 0) == 0) {
        inTransaction_ = true;
    } else if (sql == "COMMIT" || sql == "ROLLBACK") {
        inTransaction_ = false;
        log_->syncs += sql == "COMMIT" ? 1 : 0;
    }
}

std::vector<server::SqlRow> RecordingConnection::query(
    const std::string& sql, const std::vector<server::SqlValue>& params) {
    note(sql);
    return inner_->query(sql, params);
}

std::int64_t RecordingConnection::execute(const std::string& sql,
                                          const std::vector<server::SqlValue>& params) {
    note(sql);
    const std::int64_t changed = inner_->execute(sql, params);
    // BEGIN, two writes and COMMIT count as one sync; the same two writes without a transaction
    // count as two.
    if (!inTransaction_) {
        ++log_->syncs;
    }
    return changed;
}

}  // namespace servertest
