/*
 * Runs one fuzz target as an ordinary test, feeding it stored files in place of generated input.
 * The build supplies the target's name and its seed and regression folders as macros.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Defined by the fuzz target linked into this binary.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& directory) {
    std::vector<fs::path> files;
    // With an error code, a missing folder gives an empty list instead of an exception.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes each replay run in the same order.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the target on every file of the folder; a broken property aborts the whole test binary,
// naming the file on the way out.
void replayFolder(const fs::path& directory) {
    for (const fs::path& file : filesIn(directory)) {
        SCOPED_TRACE(file.string());
        // Printed before the run, because an abort in the target ends the process before gtest can
        // show the trace.
        std::fprintf(stderr, "replaying %s\n", file.string().c_str());
        const std::vector<uint8_t> bytes = bytesOf(file);
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
    }
}

}  // namespace

TEST(FuzzReplay, EverySeedRunsClean) {
    // An empty seed folder would let the replay pass without running anything. The regression
    // folder may be empty, so the test below has no such check.
    ASSERT_FALSE(filesIn(HEARTHWARD_FUZZ_SEEDS).empty())
        << "the fuzz target " HEARTHWARD_FUZZ_TARGET " has no seeds";
    replayFolder(HEARTHWARD_FUZZ_SEEDS);
}

TEST(FuzzReplay, EveryRegressionInputRunsClean) {
    replayFolder(HEARTHWARD_FUZZ_REGRESSIONS);
}
