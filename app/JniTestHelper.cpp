/*
 * Registers a callback on the host bridge and passes the text it receives on to VideoUtil
 * unchanged.
 */
#include "app/JniTestHelper.h"

#include "host/HostBridge.h"
#include "util/VideoUtil.h"

void JniTestHelper::registerNatives() {
    host::HostBridge::getInstance().registerNative(kClassName, kVideoResult,
                                                   &JniTestHelper::setShowVideoIsSucess);
}

void JniTestHelper::setShowVideoIsSucess(const std::string& result) {
    VideoUtil::setShowVideoIsSucess(result.c_str());
}
