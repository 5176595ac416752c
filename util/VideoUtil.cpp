#include "util/VideoUtil.h"

#include "engine/core/Log.h"
#include "host/HostBridge.h"
#include "util/NumberText.h"

namespace {

constexpr const char* kHostClass = "AppActivity";
constexpr const char* kPlayMethod = "playVungle";
constexpr const char* kPlaySignature = "()V";

}  // namespace

VideoUtil::~VideoUtil() = default;

void VideoUtil::withdrawDelegate(VideoUtilDelegate* delegate) {
    // Nothing to withdraw from a controller that does not exist; do not make one.
    VideoUtil* controller = existingInstance();
    if (controller && delegate && controller->getDelegate() == delegate) {
        controller->setDelegate(nullptr);
    }
}

void VideoUtil::noteStrayReport() {
    engine::log("VideoUtil: a video report came, but no screen waits for it; nothing is paid");
}

bool VideoUtil::showVungleVideo() {
    host::HostBridge& bridge = host::HostBridge::getInstance();
    if (!bridge.hasMethod(kHostClass, kPlayMethod, kPlaySignature)) {
        return false;
    }
    bridge.callStaticVoidMethod(kHostClass, kPlayMethod, kPlaySignature);
    return true;
}

void VideoUtil::setShowVideoIsSucess(const char* result) {
    VideoUtil* controller = getInstance();
    // Read without overflow: a garbled number that wraps round to 1 must not pay.
    bool watched = result && NumberText::toInt(result) == 1;
    VideoUtilDelegate* delegate = controller->getDelegate();
    if (!delegate) {
        noteStrayReport();
        return;
    }
    // Forgotten before the call, so the listener may start its next video from within it.
    controller->setDelegate(nullptr);
    delegate->videoFinished(watched);
    engine::log("VungleAd delegate->videoFinished(%s)", watched ? "true" : "false");
}
