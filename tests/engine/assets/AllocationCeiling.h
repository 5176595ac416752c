#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <vector>

namespace assets_test {

constexpr std::size_t kMiB = 1024 * 1024;

// Bytes that compress to about their own size, so a stream over them is as long as they are.
inline std::vector<uint8_t> noiseBytes(std::size_t count) {
    std::vector<uint8_t> bytes(count);
    uint64_t state = 0x2545f4914f6cdd1dULL;
    for (uint8_t& byte : bytes) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        byte = static_cast<uint8_t>(state >> 56);
    }
    return bytes;
}

// Exit statuses of a child that ran `work` under the ceiling below.
enum CeilingOutcome : int { Refused = 0, Accepted = 1, RanOutOfMemory = 2 };

// For death-test children only: caps the address space at what the process maps now plus
// `headroom`, runs `work` (which says whether the reader accepted its input) and exits with the
// outcome. An allocation beyond the cap throws, so a reader that reserves what a damaged header
// claims exits with RanOutOfMemory (under AddressSanitizer its allocator aborts instead).
template <typename Work>
[[noreturn]] void exitWithOutcomeUnderCeiling(std::size_t headroom, Work work) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max =
        pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    ::setrlimit(RLIMIT_AS, &limit);
    try {
        std::_Exit(work() ? Accepted : Refused);
    } catch (const std::bad_alloc&) {
        std::_Exit(RanOutOfMemory);
    }
}

}  // namespace assets_test
