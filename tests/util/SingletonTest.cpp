/*
 * Checks that a Singleton is made on demand, shared by its callers, and replaced by a fresh object
 * after it is destroyed.
 */
#include "util/Singleton.h"

#include <gtest/gtest.h>

namespace {

class Counter : public Singleton<Counter> {
public:
    int count = 0;

private:
    // The base creates the object, but the constructor is private.
    friend class Singleton<Counter>;
    Counter() = default;
};

TEST(SingletonTest, MadeOnFirstUseKeptUntilDestroyed) {
    Counter* first = Counter::getInstance();
    first->count = 3;
    EXPECT_EQ(Counter::getInstance(), first);
    EXPECT_EQ(Counter::getInstance()->count, 3);

    Counter::destoryInstance();
    EXPECT_EQ(Counter::getInstance()->count, 0);
    Counter::destoryInstance();
}

}  // namespace
