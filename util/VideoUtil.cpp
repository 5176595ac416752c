#include "util/VideoUtil.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "host/HostBridge.h"

VideoUtil::~VideoUtil() = default;

void VideoUtil::showVungleVideo() {
    host::HostBridge::getInstance().callStaticVoidMethod("AppActivity", "playVungle", "()V");
}

void VideoUtil::setShowVideoIsSucess(const char* result) {
    VideoUtil* controller = getInstance();
    // A missing text reads as no digits at all.
    bool watched = std::atoi(result ? result : "") == 1;
    if (VideoUtilDelegate* delegate = controller->getDelegate()) {
        delegate->videoFinished(watched);
        engine::log("VungleAd delegate->videoFinished(%s)", watched ? "true" : "false");
    }
}
