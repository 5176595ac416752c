#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "server/ConnectionPool.h"

namespace server {

// Commits writes that arrive together as one transaction, so a group of them costs one sync to
// disk. A caller waits until the commit of its own group is durable, then returns (or throws
// its own failure: a group that fails is undone whole and its writes go again one by one, so
// one failing write undoes only itself). The first caller to find no group in flight leads: it
// takes every write waiting, its own among them, and commits them while the next ones gather;
// then it hands the lead to the first caller left waiting, so the next group commits while the
// callers of this one are woken, each alone: a group ending wakes only the threads it concerns.
class GroupCommitter {
public:
    using Write = std::function<void(SqlConnection&)>;

    // `writer` is held while a group commits, so the group is the process's only writer.
    GroupCommitter(ConnectionPool& pool, std::mutex& writer, std::string begin);

    struct Totals {
        std::size_t groups = 0;
        std::size_t writes = 0;
    };

    void commit(const Write& write);
    // Writes waiting for a group to take them.
    std::size_t waiting();
    // The groups taken so far and the writes they held.
    Totals totals();

private:
    struct Pending {
        explicit Pending(const Write& work) : write(&work) {}
        const Write* write;
        std::exception_ptr failure;
        // Guards the two flags, so a caller goes only once its waker has let go of it.
        std::mutex mutex;
        bool done = false;
        bool leads = false;
        std::condition_variable woken;
    };

    // Commits the group that `mine`, the leader's own write, is in.
    void lead(Pending& mine);
    static void wake(Pending& pending, bool Pending::*flag);
    void commitGroup(const std::vector<Pending*>& group);

    ConnectionPool& pool_;
    std::mutex& writer_;
    std::string begin_;
    // Guards the queue and whether a group is in flight.
    std::mutex mutex_;
    std::vector<Pending*> queue_;
    bool leading_ = false;
    Totals totals_;
};

}  // namespace server
