#pragma once

#include <string>
#include <vector>

#include "engine/services/UrlOpener.h"

namespace engine {

// Headless URL opener: remembers the addresses and answers `result`.
class RecordingUrlOpener : public UrlOpener {
public:
    bool openURL(const std::string& url) override;

    std::vector<std::string> openedUrls;
    bool result = true;
};

}  // namespace engine
