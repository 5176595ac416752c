/*
 * Lends connections under one mutex, with a condition variable for callers that wait while the
 * capacity is used up. A loan is counted in acquire and ended by the Lease destructor through
 * giveBack, so a lease must not outlive its pool.
 */
#include "server/ConnectionPool.h"

namespace server {

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
    : pool_(pool), connection_(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
    pool_.giveBack(std::move(connection_), discarded_);
}

// With a capacity of zero acquire would wait forever, so it counts as one.
ConnectionPool::ConnectionPool(Factory factory, std::size_t capacity)
    : factory_(std::move(factory)), capacity_(capacity == 0 ? 1 : capacity) {}

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty() || lent_ + idle_.size() < capacity_; });
    ++lent_;
    while (!idle_.empty()) {
        std::unique_ptr<SqlConnection> connection = std::move(idle_.back());
        idle_.pop_back();
        if (connection->isOpen()) {
            return Lease(*this, std::move(connection));
        }
    }
    // Opening runs unlocked so that other callers can go on; the slot is already counted in lent_,
    // which keeps them within the capacity.
    lock.unlock();
    try {
        return Lease(*this, factory_());
    } catch (...) {
        // When the factory throws there is no Lease whose destructor would free the slot, so it is
        // freed here.
        std::lock_guard<std::mutex> relock(mutex_);
        --lent_;
        returned_.notify_one();
        throw;
    }
}

void ConnectionPool::giveBack(std::unique_ptr<SqlConnection> connection, bool discarded) {
    std::lock_guard<std::mutex> lock(mutex_);
    --lent_;
    if (!discarded && connection) {
        idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
}

}  // namespace server
