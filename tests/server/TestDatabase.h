#pragma once

#include <memory>
#include <string>

#include "server/Store.h"

namespace servertest {

// A fresh, empty store location for one test, removed afterwards: a SQLite file in a temporary
// directory, or a schema of its own in the throw-away PostgreSQL cluster the test command starts
// (HEARTHWARD_TEST_POSTGRES_URL). Without that cluster, PostgreSQL cases are skipped.
class TestDatabase {
public:
    explicit TestDatabase(const std::string& engine);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    static bool available(const std::string& engine);

    const std::string& url() const { return url_; }
    const std::string& directory() const { return directory_; }
    std::unique_ptr<server::Store> open(std::size_t connections = 8) const;

private:
    std::string engine_;
    std::string directory_;
    std::string schema_;
    std::string url_;
};

}  // namespace servertest
