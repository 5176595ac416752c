#include "server/RateLimiter.h"

#include <algorithm>
#include <vector>

namespace server {
// A burst below 1 is raised to 1, since no bucket could otherwise hold the token a request costs.
RateLimiter::RateLimiter(double perSecond, double burst, Clock clock)
    : perSecond_(perSecond), burst_(std::max(burst, 1.0)), clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] { return std::chrono::steady_clock::now(); };
    }
}

bool RateLimiter::allow(const std::string& address) {
    if (perSecond_ <= 0) {
        return true;
    }
    const auto now = clock_();
    std::lock_guard<std::mutex> lock(mutex_);
    if (buckets_.size() >= kMaxTrackedAddresses) {
        forgetIdleBuckets(now);
    }
    auto [entry, added] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& bucket = entry->second;
    if (!added) {
        const std::chrono::duration<double> elapsed = now - bucket.updated;
        bucket.tokens = std::min(burst_, bucket.tokens + elapsed.count() * perSecond_);
        bucket.updated = now;
    }
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

// Idle buckets (refilled by now, so as if new) go first. When the table is still full of
// clients that asked lately, the least recently seen tenth goes: a client then met again
// starts from a full bucket, but no active client's count is lost with everyone else's.
void RateLimiter::forgetIdleBuckets(std::chrono::steady_clock::time_point now) {
    const std::chrono::duration<double> refill(burst_ / perSecond_);
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        it = now - it->second.updated >= refill ? buckets_.erase(it) : std::next(it);
    }
    if (buckets_.size() < kMaxTrackedAddresses) {
        return;
    }
    std::vector<std::chrono::steady_clock::time_point> seen;
    seen.reserve(buckets_.size());
    for (const auto& [address, bucket] : buckets_) {
        seen.push_back(bucket.updated);
    }
    const auto cut = seen.begin() + static_cast<std::ptrdiff_t>(seen.size() / 10);
    std::nth_element(seen.begin(), cut, seen.end());
    const auto newestForgotten = *cut;
    std::size_t toForget = seen.size() / 10;
    for (auto it = buckets_.begin(); it != buckets_.end() && toForget > 0;) {
        if (it->second.updated <= newestForgotten) {
            it = buckets_.erase(it);
            --toForget;
        } else {
            ++it;
        }
    }
}

}  // namespace server
