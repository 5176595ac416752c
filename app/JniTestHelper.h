#pragma once

#include <string>

// The game's side of the host's native helper class: the entry through which the host reports
// how a rewarded video ended. The host calls it on the main thread.
class JniTestHelper {
public:
    static constexpr const char* kClassName = "JniTestHelper";
    static constexpr const char* kVideoResult = "setShowVideoIsSucess";

    // Puts the native entries on the host bridge.
    static void registerNatives();
    // The native method: the result text exactly as the host sent it.
    static void setShowVideoIsSucess(const std::string& result);
};
