#pragma once

#include <libpq-fe.h>

#include <string>
#include <unordered_map>

#include "server/SqlConnection.h"

namespace server {

// A libpq connection with statements prepared on first use. "?" placeholders become $1, $2, ...
// and every parameter travels apart from the statement text.
class PostgresConnection : public SqlConnection {
public:
    // conninfo: a postgresql:// URL or key=value pairs; passwords belong in PGPASSFILE or
    // PGPASSWORD rather than in the text.
    explicit PostgresConnection(const std::string& conninfo);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    void executeScript(const std::string& sql) override;
    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params) override;
    std::int64_t execute(const std::string& sql, const std::vector<SqlValue>& params) override;
    bool isOpen() override;

    // "?" -> "$n", outside quoted literals.
    static std::string numberedPlaceholders(const std::string& sql);

private:
    PGresult* run(const std::string& sql, const std::vector<SqlValue>& params);
    const std::string& statementName(const std::string& sql);
    // Throws StoreUnavailable when the session is lost, else StoreError.
    [[noreturn]] void fail(const std::string& action) const;

    PGconn* connection_ = nullptr;
    std::unordered_map<std::string, std::string> statements_;
};

}  // namespace server
