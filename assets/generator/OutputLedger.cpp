/*
 * Keeps a map from output key to fingerprint, loaded once in the constructor and written back by
 * save. A call to record changes just the map, so its entry is lost unless save follows. The mutex
 * guards the map after construction, so several jobs can share one ledger.
 */
#include "assets/generator/OutputLedger.h"

#include <fstream>
#include <sstream>

namespace assetgen {

OutputLedger::OutputLedger(const OutputFolder& output) : output_(output) {
    std::ifstream in(output_.pathOf(kFileName));
    std::string line;
    // Each line is "fingerprint key", split at the first blank: a key may hold blanks, a
    // fingerprint may not. Without a ledger file the map starts empty.
    while (std::getline(in, line)) {
        std::size_t blank = line.find(' ');
        if (blank != std::string::npos) {
            fingerprints_[line.substr(blank + 1)] = line.substr(0, blank);
        }
    }
}

bool OutputLedger::isCurrent(const std::string& key, const std::string& fingerprint,
                             const std::vector<std::string>& files) const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = fingerprints_.find(key);
        if (found == fingerprints_.end() || found->second != fingerprint) {
            return false;
        }
    }
    // The lock is already released, so these disk checks do not hold up other threads.
    for (const std::string& file : files) {
        if (!output_.exists(file)) {
            return false;
        }
    }
    return true;
}

void OutputLedger::record(const std::string& key, const std::string& fingerprint) {
    std::lock_guard<std::mutex> lock(mutex_);
    fingerprints_[key] = fingerprint;
}

bool OutputLedger::save(std::string* why) const {
    std::ostringstream text;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [key, fingerprint] : fingerprints_) {
            text << fingerprint << ' ' << key << '\n';
        }
    }
    return output_.write(kFileName, text.str(), why);
}

}  // namespace assetgen
