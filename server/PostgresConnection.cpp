/*
 * Runs SQL over one libpq session and turns its text results into SqlValue rows. Both query and
 * execute go through run, which gets a prepared statement from statementName, binds the parameters
 * as text and hands back a result the caller must free. The statement cache belongs to the
 * session, so both end together. Failures reach fail, which looks at the connection's status to
 * choose the exception.
 */
#include "server/PostgresConnection.h"

#include <poll.h>

#include <charconv>
#include <cstdio>
#include <memory>

#include "server/StoreError.h"
#include "server/StoreUnavailable.h"

namespace server {
namespace {

// Type oids of the values our statements return.
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;

// Enough for a farewell message and the end of stream behind it.
constexpr int kMostReadsWhileIdle = 4;

// With a timeout of 0, poll returns at once. It also reports a hang-up or a socket error, so a
// closed socket counts as readable. PQsocket gives -1 when there is no connection, hence the check
// on the sign.
bool readable(int socket) {
    if (socket < 0) {
        return false;
    }
    pollfd entry{socket, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string errorText(PGconn* connection) {
    std::string text = PQerrorMessage(connection);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// The caller must handle null first: std::get throws std::bad_variant_access for a monostate.
std::string parameterText(const SqlValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*integer);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        // to_chars writes the shortest text that reads back as the same double, at most 24
        // characters, and ignores the locale: 0.1 becomes "0.1".
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), *real);
        return std::string(buffer, end);
    }
    return std::get<std::string>(value);
}

SqlValue fieldValue(const PGresult* result, int row, int column) {
    // This test must come first, because PQgetvalue returns an empty string for a null and the two
    // would look alike.
    if (PQgetisnull(result, row, column)) {
        return std::monostate{};
    }
    const char* text = PQgetvalue(result, row, column);
    const auto length = static_cast<std::size_t>(PQgetlength(result, row, column));
    const Oid type = PQftype(result, column);
    if (type == kInt8 || type == kInt2 || type == kInt4) {
        std::int64_t integer = 0;
        std::from_chars(text, text + length, integer);
        return integer;
    }
    // A numeric becomes a double too, so digits beyond a double's precision are lost. PostgreSQL
    // returns numeric for a sum over bigint, for example.
    if (type == kFloat4 || type == kFloat8 || type == kNumeric) {
        double real = 0.0;
        std::from_chars(text, text + length, real);
        return real;
    }
    return std::string(text, length);
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& conninfo)
    : connection_(PQconnectdb(conninfo.c_str())) {
    // PQconnectdb normally returns an object even when connecting fails, and the reason is read
    // from it. The text is copied before PQfinish frees it, and the cleanup happens here because
    // the destructor does not run when a constructor throws.
    if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
        std::string reason = connection_ ? errorText(connection_) : "out of memory";
        PQfinish(connection_);
        connection_ = nullptr;
        throw StoreUnavailable("cannot connect to PostgreSQL: " + reason);
    }
    // Our own notices (schema already there) are not worth a log line per connection.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() {
    PQfinish(connection_);
}

void PostgresConnection::executeScript(const std::string& sql) {
    // PQexec accepts several statements separated by semicolons, which a prepared statement does
    // not, and takes no parameters here. The status is that of the last command run.
    Result result(PQexec(connection_, sql.c_str()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        fail("PostgreSQL script failed: ");
    }
}

std::vector<SqlRow> PostgresConnection::query(const std::string& sql,
                                              const std::vector<SqlValue>& params) {
    Result result(run(sql, params));
    const int rows = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    std::vector<SqlRow> out;
    out.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        SqlRow values;
        values.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            values.push_back(fieldValue(result.get(), row, column));
        }
        out.push_back(std::move(values));
    }
    return out;
}

std::int64_t PostgresConnection::execute(const std::string& sql,
                                         const std::vector<SqlValue>& params) {
    Result result(run(sql, params));
    // PQcmdTuples gives an empty string for commands without a row count; parsing then fails and
    // count stays 0.
    const char* changed = PQcmdTuples(result.get());
    std::int64_t count = 0;
    std::from_chars(changed, changed + std::char_traits<char>::length(changed), count);
    return count;
}

bool PostgresConnection::isOpen() {
    // A database that ended the session has sent its farewell and closed the socket; libpq learns
    // of it only by reading, message first and end of stream after, so it reads while there is
    // something to read. An idle session that is alive has nothing waiting, so this never blocks.
    for (int read = 0; read < kMostReadsWhileIdle && readable(PQsocket(connection_)); ++read) {
        // Each pass asks for the socket afresh, since libpq may have dropped it during the read
        // before.
        if (PQconsumeInput(connection_) != 1) {
            return false;
        }
    }
    return PQstatus(connection_) == CONNECTION_OK;
}

// "a = ? AND b = 'why?' AND c = ?" becomes "a = $1 AND b = 'why?' AND c = $2". A doubled quote
// inside a literal flips the flag twice and so leaves it as it was.
std::string PostgresConnection::numberedPlaceholders(const std::string& sql) {
    std::string out;
    int next = 1;
    bool quoted = false;
    for (char c : sql) {
        if (c == '\'') {
            quoted = !quoted;
        }
        if (c == '?' && !quoted) {
            out += '$' + std::to_string(next++);
        } else {
            out += c;
        }
    }
    return out;
}

PGresult* PostgresConnection::run(const std::string& sql, const std::vector<SqlValue>& params) {
    const std::string& name = statementName(sql);
    // Owns the parameter texts until the call returns; values only points into them. The pointers
    // are taken in a second loop, once texts has stopped growing, because moving a short string
    // would invalidate them.
    std::vector<std::string> texts;
    std::vector<const char*> values;
    texts.reserve(params.size());
    for (const SqlValue& param : params) {
        texts.push_back(std::holds_alternative<std::monostate>(param) ? std::string()
                                                                      : parameterText(param));
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        // A null pointer is SQL NULL, while an empty string stays an empty string.
        values.push_back(std::holds_alternative<std::monostate>(params[i]) ? nullptr
                                                                           : texts[i].c_str());
    }
    // The null lengths and formats mean text parameters, and the final 0 asks for text results,
    // which fieldValue depends on.
    PGresult* result = PQexecPrepared(connection_, name.c_str(), static_cast<int>(values.size()),
                                      values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // The raw result must be freed before fail throws. The error text is kept by the
        // connection, so it is still there.
        PQclear(result);
        fail("PostgreSQL statement failed: ");
    }
    return result;
}

void PostgresConnection::fail(const std::string& action) const {
    if (PQstatus(connection_) != CONNECTION_OK) {
        throw StoreUnavailable(action + errorText(connection_));
    }
    throw StoreError(action + errorText(connection_));
}

// Looks up the text as the caller wrote it, with "?" placeholders. The returned reference stays
// valid as the map grows, since rehashing does not move an unordered_map's elements.
const std::string& PostgresConnection::statementName(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
        return found->second;
    }
    // Names run hw1, hw2 and so on. Entries are added only after a successful prepare and none is
    // removed, so a name in use is not handed out again.
    std::string name = "hw" + std::to_string(statements_.size() + 1);
    // No parameter types are given, so the server infers them from the statement.
    Result result(
        PQprepare(connection_, name.c_str(), numberedPlaceholders(sql).c_str(), 0, nullptr));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
        fail("PostgreSQL prepare failed: ");
    }
    return statements_.emplace(sql, std::move(name)).first->second;
}

}  // namespace server
