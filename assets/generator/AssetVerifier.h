#pragma once

#include <string>
#include <vector>

#include "assets/generator/OutputFolder.h"

namespace assetgen {

// Checks that every asset the game names is in the output folder: plain files, and sheets with
// their texture and every one of their frames.
class AssetVerifier {
public:
    explicit AssetVerifier(const OutputFolder& output);

    void expectFile(const std::string& path);
    void expectSheet(const std::string& plist, const std::vector<std::string>& frames);

    const std::vector<std::string>& problems() const { return problems_; }

private:
    const OutputFolder& output_;
    std::vector<std::string> problems_;
};

}  // namespace assetgen
