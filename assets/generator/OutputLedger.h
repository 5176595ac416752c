#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "assets/generator/OutputFolder.h"

namespace assetgen {

// Remembers, in a small file in the output folder, the fingerprint each output was last made
// from. An output is up to date when its fingerprint matches and all of its files are there.
class OutputLedger {
public:
    static constexpr const char* kFileName = ".asset-fingerprints";

    explicit OutputLedger(const OutputFolder& output);

    bool isCurrent(const std::string& key, const std::string& fingerprint,
                   const std::vector<std::string>& files) const;
    void record(const std::string& key, const std::string& fingerprint);
    // Writes the ledger; false with `why` set when that fails.
    bool save(std::string* why) const;

private:
    const OutputFolder& output_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> fingerprints_;
};

}  // namespace assetgen
