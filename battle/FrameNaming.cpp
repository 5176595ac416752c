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
        return {stillName(base)};
    }
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int index = 1; index <= count; ++index) {
        names.push_back(frameName(base, index));
    }
    return names;
}
