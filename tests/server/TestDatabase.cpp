/*
 * Gives a test a store of its own and clears it away afterwards. The constructor makes a temporary
 * directory and, for PostgreSQL, also a schema in the cluster named by the environment variable.
 * Both engines end in one URL, which open() hands to StoreLocation, so callers need not know which
 * engine they run on. The destructor drops the schema and then the directory, and lets no failure
 * of either escape.
 */
#include "tests/server/TestDatabase.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "server/StoreLocation.h"

namespace servertest {
namespace {

std::string postgresBase() {
    const char* url = std::getenv("HEARTHWARD_TEST_POSTGRES_URL");
    return url ? url : "";
}

// Expects a command that returns no rows: a select would end in PGRES_TUPLES_OK and throw. Error
// texts are copied before PQfinish, since libpq frees them with the connection.
void runOnCluster(const std::string& sql) {
    PGconn* connection = PQconnectdb(postgresBase().c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        std::string reason = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("cannot reach the test cluster: " + reason);
    }
    // Keeps libpq from printing notices on stderr, such as those of DROP SCHEMA with CASCADE.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    std::string reason = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!ok) {
        throw std::runtime_error(sql + ": " + reason);
    }
}

// The process id separates test programs running side by side, the counter separates databases
// within one of them. Digits and underscores need no quoting in SQL or in the URL.
std::string uniqueSuffix() {
    static std::atomic<int> counter{0};
    std::random_device entropy;
    return std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
           std::to_string(entropy() % 100000);
}

}  // namespace

bool TestDatabase::available(const std::string& engine) {
    return engine != "postgresql" || !postgresBase().empty();
}

TestDatabase::TestDatabase(const std::string& engine) : engine_(engine) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hearthward-server-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real directory name only after this
    // call.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    directory_ = pattern;
    if (engine_ == "postgresql") {
        schema_ = "hwtest_" + uniqueSuffix();
        runOnCluster("CREATE SCHEMA " + schema_);
        const std::string base = postgresBase();
        // Each connection opened from this URL starts with the schema as its search path, so
        // unqualified table names land there. %3D is an encoded equals sign, and a base that
        // already has a query part is extended with "&".
        url_ = base + (base.find('?') == std::string::npos ? "?" : "&") +
               "options=-csearch_path%3D" + schema_;
    } else {
        url_ = directory_ + "/store.db";
    }
}

TestDatabase::~TestDatabase() {
    if (!schema_.empty()) {
        try {
            runOnCluster("DROP SCHEMA " + schema_ + " CASCADE");
        } catch (const std::exception&) {
            // The cluster is thrown away after the run anyway.
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::unique_ptr<server::Store> TestDatabase::open(std::size_t connections) const {
    return server::StoreLocation(url_).open(connections);
}

}  // namespace servertest
