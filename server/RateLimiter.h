#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// A token bucket per client address: `perSecond` requests a second on average, bursts of up
// to `burst`. A rate of 0 lets everything through. The clock is injectable so that tests step
// time instead of waiting for it.
class RateLimiter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Bounds the table however many addresses come by.
    static constexpr std::size_t kMaxTrackedAddresses = 100000;

    RateLimiter(double perSecond, double burst, Clock clock = {});

    bool allow(const std::string& address);

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point updated;
    };
    void forgetIdleBuckets(std::chrono::steady_clock::time_point now);

    double perSecond_;
    double burst_;
    Clock clock_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server
