#include "util/VideoUtil.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "host/HostBridge.h"

std::unique_ptr<VideoUtil>& VideoUtil::instance() {
    static std::unique_ptr<VideoUtil> theInstance;
    return theInstance;
}

VideoUtil* VideoUtil::getInstance() {
    std::unique_ptr<VideoUtil>& slot = instance();
    if (!slot) {
        slot.reset(new VideoUtil());
    }
    return slot.get();
}

void VideoUtil::destoryInstance() {
    instance().reset();
}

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
