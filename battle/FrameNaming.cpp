/*
 * Builds sprite-frame names from a base, a number and an extension. A count below 1 means there
 * are no numbered frames: firstFrameName and frameNames then fall back to the still picture, while
 * animationFrameNames gives an empty list.
 */
#include "battle/FrameNaming.h"

namespace {

constexpr const char* kExtension = ".png";

}  // namespace

std::string FrameNaming::frameName(const std::string& base, int index) {
    return base + "_" + std::to_string(index) + kExtension;
}

std::string FrameNaming::stillName(const std::string& base) {
    return base + kExtension;
}

std::string FrameNaming::firstFrameName(const std::string& base, int count) {
    return count >= 1 ? frameName(base, 1) : stillName(base);
}

std::vector<std::string> FrameNaming::frameNames(const std::string& base, int count) {
    if (count < 1) {
        // Keeps the result from being empty, so a caller has a picture to show even without
        // numbered frames.
        return {stillName(base)};
    }
    return numberedNames(base + "_", 1, count, kExtension);
}

std::vector<std::string> FrameNaming::animationFrameNames(const std::string& base, int count) {
    return numberedNames(base + "_", 1, count, kExtension);
}

std::vector<std::string> FrameNaming::numberedNames(const std::string& prefix, int first, int last,
                                                    const std::string& suffix) {
    std::vector<std::string> names;
    // Both ends are included: prefix "a_" from 1 to 3 gives a_1, a_2 and a_3, each followed by the
    // suffix.
    for (int number = first; number <= last; ++number) {
        names.push_back(prefix + std::to_string(number) + suffix);
    }
    return names;
}
