#include "host/desktop/HeapReturn.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

#if defined(__GLIBC__)
std::size_t mappedBytes() {
    return mallinfo2().hblkhd;
}

// A block a decoder might take, filled so that its pages are really there.
void* takeBlock(std::size_t bytes) {
    auto* block = static_cast<unsigned char*>(std::malloc(bytes));
    for (std::size_t i = 0; i < bytes; i += 4096) {
        block[i] = 1;
    }
    // Seen from outside, so that the compiler keeps the block and its pages.
    asm volatile("" : : "g"(block) : "memory");
    return block;
}
#endif

TEST(HeapReturnTest, ABlockAsLargeAsOneFreedBeforeIsStillMappedAndGivenBackWhenFreed) {
#if defined(__GLIBC__)
    if (kOwnAllocator) {
        GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's";
    }
    ASSERT_TRUE(host::HeapReturn::mapLargeBlocks());
    constexpr std::size_t kBig = 8 * 1024 * 1024;
    // Freed, it would raise the library's own threshold above the next block's size.
    std::free(takeBlock(kBig));
    const std::size_t before = mappedBytes();
    void* next = takeBlock(kBig / 2);
    EXPECT_GE(mappedBytes(), before + kBig / 2);
    std::free(next);
    EXPECT_EQ(mappedBytes(), before);
#else
    EXPECT_FALSE(host::HeapReturn::mapLargeBlocks());
#endif
}

}  // namespace
