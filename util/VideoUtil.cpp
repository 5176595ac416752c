#include "util/VideoUtil.h"

#include "engine/core/Log.h"
#include "host/HostBridge.h"
#include "util/NumberText.h"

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
    // Read as atoi reads, but saturating: a number beyond the int range must not wrap to 1.
    bool watched = NumberText::toInt(result ? result : "") == 1;
    if (VideoUtilDelegate* delegate = controller->getDelegate()) {
        delegate->videoFinished(watched);
        engine::log("VungleAd delegate->videoFinished(%s)", watched ? "true" : "false");
    }
}
