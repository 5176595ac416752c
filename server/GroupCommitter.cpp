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
    Pending mine(write);
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.push_back(&mine);
    if (leading_) {
        mine.woken.wait(lock, [&mine] { return mine.done || mine.leads; });
    } else {
        leading_ = true;
        mine.leads = true;
    }
    if (!mine.done) {
        lead(lock);
    }
    lock.unlock();
    if (mine.failure) {
        std::rethrow_exception(mine.failure);
    }
}

// A leader's own write is still queued, so the group it takes holds it.
void GroupCommitter::lead(std::unique_lock<std::mutex>& lock) {
    std::vector<Pending*> group;
    group.swap(queue_);
    lock.unlock();
    commitGroup(group);
    lock.lock();
    for (Pending* pending : group) {
        pending->done = true;
        pending->woken.notify_one();
    }
    if (queue_.empty()) {
        leading_ = false;
        return;
    }
    queue_.front()->leads = true;
    queue_.front()->woken.notify_one();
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
