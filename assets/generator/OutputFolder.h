#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// The resource root the generator writes into. Each file is written beside its final name and
// renamed over it, so an interrupted build never leaves a half-written asset behind. Build
// outputs need no flush to disk: a lost file is simply made again.
class OutputFolder {
public:
    explicit OutputFolder(std::string root);
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    const std::string& root() const { return root_; }
    std::string pathOf(const std::string& relativePath) const;
    bool exists(const std::string& relativePath) const;

    // False, with `why` set, when the file could not be written.
    bool write(const std::string& relativePath, const std::vector<uint8_t>& bytes,
               std::string* why) const;
    bool write(const std::string& relativePath, const std::string& text, std::string* why) const;
    // Makes the parent folders of a file; false when that fails.
    bool prepareFolderFor(const std::string& relativePath, std::string* why) const;

private:
    bool writeBytes(const std::string& relativePath, const char* data, std::size_t size,
                    std::string* why) const;

    std::string root_;
    mutable std::atomic<unsigned> serial_{0};
};

}  // namespace assetgen
