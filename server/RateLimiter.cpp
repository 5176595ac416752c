/*
 * Gives each address a bucket of tokens that refills with time, and allows a request when a whole
 * token is left to take. One mutex guards all the buckets.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace server {
namespace {

// Bounds the table however many addresses come by; a full bucket holds nothing worth keeping.
constexpr std::size_t kMaxTrackedAddresses = 100000;

}  // namespace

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

void RateLimiter::forgetIdleBuckets(std::chrono::steady_clock::time_point now) {
    // The time an empty bucket needs to fill: burst 10 at 2 per second gives 5 seconds. allow()
    // has ruled out a zero rate.
    const std::chrono::duration<double> refill(burst_ / perSecond_);
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        it = now - it->second.updated >= refill ? buckets_.erase(it) : std::next(it);
    }
    // Clearing gives every address a full burst again.
    if (buckets_.size() >= kMaxTrackedAddresses) {
        buckets_.clear();
    }
}

}  // namespace server
