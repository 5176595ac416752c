/*
 * Keeps finished answer bodies in a least-recently-used cache bounded by bytes. A list holds the
 * entries in order of use and a map finds them by request; both, with the byte total, change
 * together under one mutex.
 */
#include "server/FinishedAnswers.h"

namespace server {

FinishedAnswers::FinishedAnswers(std::size_t maxBytes) : maxBytes_(maxBytes) {}

std::optional<FinishedAnswers::Kept> FinishedAnswers::find(const std::string& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = byRequest_.find(request);
    if (found == byRequest_.end()) {
        return std::nullopt;
    }
    // Splicing moves the entry to the front without copying it, and the iterator in the map stays
    // valid.
    order_.splice(order_.begin(), order_, found->second);
    return found->second->kept;
}

void FinishedAnswers::keep(const std::string& request, Kept kept) {
    const std::size_t cost = request.size() + kept.body->size() + kEntryCost;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = byRequest_.find(request);
    if (found != byRequest_.end()) {
        // The older answer goes even if the new one then proves too large to keep.
        drop(found->second);
    }
    if (cost > maxBytes_) {
        return;
    }
    // This ends at the latest with an empty list, where the total is 0 and the cost is known to
    // fit.
    while (bytes_ + cost > maxBytes_) {
        drop(std::prev(order_.end()));
    }
    order_.push_front(Entry{request, std::move(kept), cost});
    byRequest_.emplace(request, order_.begin());
    bytes_ += cost;
}

// The caller holds the mutex. The list entry goes last, since its request is the key for the map.
void FinishedAnswers::drop(Order::iterator entry) {
    bytes_ -= entry->bytes;
    byRequest_.erase(entry->request);
    order_.erase(entry);
}

std::size_t FinishedAnswers::bytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
}

std::size_t FinishedAnswers::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return order_.size();
}

}  // namespace server
