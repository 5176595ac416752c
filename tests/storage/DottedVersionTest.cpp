/*
 * Checks the ordering of dotted version strings with one table of pairs and their expected sign.
 * Each row runs through compare in both directions and through isOlder, so the three answers must
 * agree.
 */
#include "storage/DottedVersion.h"

#include <gtest/gtest.h>

namespace {

struct OrderCase {
    const char* a;
    const char* b;
    int order;
};

TEST(DottedVersionTest, ComparesPartByPartAsNumbers) {
    const OrderCase cases[] = {
        {"1.0.9", "1.0.10", -1},
        {"1.0.10", "1.0.9", 1},
        {"1.0.0", "1.0.0", 0},
        {"0.9", "1.0.0", -1},
        {"1.0", "1.0.0", -1},
        {"1.0.1", "1.0.0", 1},
        {"1.10.0", "1.9.99", 1},
        {"2", "10", -1},
        {"01.0.0", "1.0.0", 0},
        // Far beyond any integer type, still ordered by value.
        {"1.99999999999999999999", "1.100000000000000000000", -1},
        {"1.0.1rc", "1.0.1", 1},
        {"1.0.1a", "1.0.1b", -1},
        {"", "1.0.0", -1},
        {"", "", 0},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(DottedVersion::compare(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign: "0.9" against "1.0.0" gives -1, the reverse
        // gives 1, and equal rows stay at 0.
        EXPECT_EQ(DottedVersion::compare(c.b, c.a), -c.order) << c.b << " vs " << c.a;
        EXPECT_EQ(DottedVersion::isOlder(c.a, c.b), c.order < 0) << c.a << " vs " << c.b;
    }
}

}  // namespace
