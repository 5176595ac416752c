/*
 * Gathers writes from many threads into shared transactions. A caller queues its write and either
 * leads a group at once or sleeps until it is told that its write is finished or that it must
 * lead. The queue and the leading flag share one mutex, which is not held while a group commits,
 * so new writes can queue meanwhile. A failure is stored with its write and rethrown in the thread
 * that brought it.
 */
#include "server/GroupCommitter.h"

#include "server/SqlTransaction.h"

namespace server {

GroupCommitter::GroupCommitter(ConnectionPool& pool, std::mutex& writer, std::string begin)
    : pool_(pool), writer_(writer), begin_(std::move(begin)) {}

std::size_t GroupCommitter::waiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

GroupCommitter::Totals GroupCommitter::totals() {
    std::lock_guard<std::mutex> lock(mutex_);
    return totals_;
}

void GroupCommitter::commit(const Write& write) {
    // This lives on the caller's stack and the queue holds only its address, so the caller must
    // not leave before its group has finished with it.
    Pending mine(write);
    bool leading = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(&mine);
        leading = !leading_;
        leading_ = true;
    }
    if (!leading) {
        std::unique_lock<std::mutex> lock(mine.mutex);
        mine.woken.wait(lock, [&mine] { return mine.done || mine.leads; });
        // Woken without done, this caller has been handed the lead, and its own write is still in
        // the queue for lead() to take.
        leading = !mine.done;
    }
    if (leading) {
        lead(mine);
    }
    if (mine.failure) {
        std::rethrow_exception(mine.failure);
    }
}

void GroupCommitter::lead(Pending& mine) {
    std::vector<Pending*> group;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        group.swap(queue_);
    }
    commitGroup(group);
    Pending* next = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++totals_.groups;
        totals_.writes += group.size();
        // The flag stays set while writes wait, so a caller arriving before the next leader wakes
        // queues up instead of starting a second group.
        leading_ = !queue_.empty();
        next = leading_ ? queue_.front() : nullptr;
    }
    // Handed on first, so the next group commits while the callers of this one are woken.
    if (next) {
        wake(*next, &Pending::leads);
    }
    for (Pending* pending : group) {
        // The leader is this very thread and needs no waking. Once another entry is marked done
        // its owner may destroy it, so it must not be touched again.
        if (pending != &mine) {
            wake(*pending, &Pending::done);
        }
    }
}

void GroupCommitter::wake(Pending& pending, bool Pending::*flag) {
    std::lock_guard<std::mutex> lock(pending.mutex);
    pending.*flag = true;
    pending.woken.notify_one();
}

void GroupCommitter::commitGroup(const std::vector<Pending*>& group) {
    // Held through the one-by-one retries as well, so no other user of this mutex writes between
    // them.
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
    // Writes that already ran in the undone group run again here, so a write must bear being
    // called twice: any effect outside the database would be repeated.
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
