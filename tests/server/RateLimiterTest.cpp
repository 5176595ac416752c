#include "server/RateLimiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace servertest {
namespace {

using server::RateLimiter;

// A table full of clients that asked lately makes room by the least recently seen: an active
// client that has spent its burst stays held to its rate, as it is with a table of any size.
TEST(RateLimiterTest, AFullTableKeepsTheClientsSeenLatelyAndTheirCounts) {
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    RateLimiter limiter(1, 2, [now] { return *now; });
    for (std::size_t i = 0; i + 1 < RateLimiter::kMaxTrackedAddresses; ++i) {
        ASSERT_TRUE(limiter.allow("old-" + std::to_string(i)));
    }
    *now += std::chrono::milliseconds(100);
    ASSERT_TRUE(limiter.allow("active"));
    ASSERT_TRUE(limiter.allow("active"));
    EXPECT_FALSE(limiter.allow("active"));
    // Far more new addresses than the table holds, none of them idle long enough to refill.
    for (int i = 0; i < 50000; ++i) {
        *now += std::chrono::microseconds(1);
        ASSERT_TRUE(limiter.allow("new-" + std::to_string(i)));
    }
    EXPECT_FALSE(limiter.allow("active")) << "the busy client's count was forgotten";
}

}  // namespace
}  // namespace servertest
