#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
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

    struct Kept {
        // The board the version was read for; none when the answer depends on content alone.
        std::optional<std::int64_t> boardPage;
        AnswerVersion version;
        Body body;
    };

    static constexpr std::size_t kEntryCost = 160;

    explicit FinishedAnswers(std::size_t maxBytes);

    // What is kept for `request`, of whatever version; the caller judges the version.
    std::optional<Kept> find(const std::string& request);
    // Keeps the answer unless it alone is larger than the whole bound.
    void keep(const std::string& request, Kept kept);

    std::size_t bytes() const;
    std::size_t size() const;
    std::size_t maxBytes() const { return maxBytes_; }

private:
    struct Entry {
        std::string request;
        Kept kept;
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
