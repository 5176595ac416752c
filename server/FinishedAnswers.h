#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/StoreRecords.h"

namespace server {

// Answer bodies by request, each with the store's version it was made at, held within a
// number of bytes (its request, its body and a fixed cost per entry count): when a new one
// would go past that, the least recently used go first. One entry per request: a body of a
// newer version replaces the older one. Safe from many threads.
class FinishedAnswers {
public:
    using Body = std::shared_ptr<const std::string>;

    static constexpr std::size_t kEntryCost = 160;

    explicit FinishedAnswers(std::size_t maxBytes);

    // The body kept for `request` if it was made at exactly `version`.
    Body find(const std::string& request, const AnswerVersion& version);
    // Keeps the body unless it alone is larger than the whole bound.
    void keep(const std::string& request, const AnswerVersion& version, Body body);

    std::size_t bytes() const;
    std::size_t size() const;
    std::size_t maxBytes() const { return maxBytes_; }

private:
    struct Entry {
        std::string request;
        AnswerVersion version;
        Body body;
        std::size_t bytes = 0;
    };
    using Order = std::list<Entry>;

    void drop(Order::iterator entry);

    const std::size_t maxBytes_;
    mutable std::mutex mutex_;
    // Most recently used first.
    Order order_;
    std::unordered_map<std::string, Order::iterator> byRequest_;
    std::size_t bytes_ = 0;
};

}  // namespace server
