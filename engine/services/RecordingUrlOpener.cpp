/*
 * Appends each address to openedUrls in call order and returns the preset result.
 */
#include "engine/services/RecordingUrlOpener.h"

namespace engine {

bool RecordingUrlOpener::openURL(const std::string& url) {
    openedUrls.push_back(url);
    return result;
}

}  // namespace engine
