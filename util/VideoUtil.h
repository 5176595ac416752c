#pragma once

#include <memory>

#include "util/Singleton.h"
#include "util/VideoUtilDelegate.h"

// The rewarded-video controller: a screen registers itself as the one listener, asks the host to
// play a video, and later hears from the host whether it was watched. The listener stays until
// another replaces it; a screen that goes away withdraws itself.
class VideoUtil : public Singleton<VideoUtil> {
public:
    virtual ~VideoUtil();

    virtual VideoUtilDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(VideoUtilDelegate* delegate) { delegate_ = delegate; }

    // Asks the host to play a video; without the host method no result ever comes.
    static void showVungleVideo();
    // The host's result: a decimal text, "1" when the video was watched to its end.
    static void setShowVideoIsSucess(const char* result);

private:
    VideoUtil() = default;
    friend class Singleton<VideoUtil>;

    // Not owned: the listening screen.
    VideoUtilDelegate* delegate_ = nullptr;
};
