#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/SqlConnection.h"

namespace server {

// Up to `capacity` connections, opened on demand and lent out one caller at a time. A lease
// whose work failed drops its connection, so a broken one is never lent again; nor is an idle one
// the database ended meanwhile (a restart), so the first request after its return is served.
class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<SqlConnection>()>;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        SqlConnection& operator*() const { return *connection_; }
        SqlConnection* operator->() const { return connection_.get(); }
        void discard() { discarded_ = true; }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<SqlConnection> connection_;
        bool discarded_ = false;
    };

    ConnectionPool(Factory factory, std::size_t capacity);

    Lease acquire();

    // Runs work on a lent connection; a failure drops the connection and is rethrown.
    template <typename Work>
    auto with(Work&& work) {
        Lease lease = acquire();
        try {
            return work(*lease);
        } catch (...) {
            lease.discard();
            throw;
        }
    }

private:
    void giveBack(std::unique_ptr<SqlConnection> connection, bool discarded);

    Factory factory_;
    std::size_t capacity_;
    std::size_t lent_ = 0;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    std::mutex mutex_;
    std::condition_variable returned_;
};

}  // namespace server
