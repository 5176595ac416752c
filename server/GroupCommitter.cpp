#include "server/GroupCommitter.h"

#include "server/SqlTransaction.h"

namespace server {

GroupCommitter::GroupCommitter(ConnectionPool& pool, std::mutex& writer, std::string begin)
    : pool_(pool), writer_(writer), begin_(std::move(begin)) {}

std::size_t GroupCommitter::waiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void GroupCommitter::commit(const Write& write) {
    Pending mine{&write, nullptr};
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.push_back(&mine);
    while (!mine.done) {
        if (leading_) {
            finished_.wait(lock);
            continue;
        }
        leading_ = true;
        std::vector<Pending*> group;
        group.swap(queue_);
        lock.unlock();
        commitGroup(group);
        lock.lock();
        for (Pending* pending : group) {
            pending->done = true;
        }
        leading_ = false;
        finished_.notify_all();
    }
    if (mine.failure) {
        std::rethrow_exception(mine.failure);
    }
}

void GroupCommitter::commitGroup(const std::vector<Pending*>& group) {
    std::lock_guard<std::mutex> writing(writer_);
    try {
        pool_.with([&](SqlConnection& db) {
            SqlTransaction transaction(db, begin_);
            for (Pending* pending : group) {
                (*pending->write)(db);
            }
            transaction.commit();
        });
        return;
    } catch (...) {
        // Rolled back whole; each write then goes alone, so only the failing ones fail.
    }
    for (Pending* pending : group) {
        try {
            pool_.with([&](SqlConnection& db) {
                SqlTransaction transaction(db, begin_);
                (*pending->write)(db);
                transaction.commit();
            });
        } catch (...) {
            pending->failure = std::current_exception();
        }
    }
}

}  // namespace server
