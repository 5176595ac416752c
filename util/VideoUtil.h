#pragma once

#include <memory>

#include "util/Singleton.h"
#include "util/VideoUtilDelegate.h"

// The rewarded-video controller: a screen registers itself as the one listener, asks the host to
// play a video, and later hears from the host whether it was watched. The listener that registered
// last hears the next report, and only that one: a duplicate or late report reaches nobody. A
// screen that goes away withdraws itself.
class VideoUtil : public Singleton<VideoUtil> {
public:
    virtual ~VideoUtil();

    virtual VideoUtilDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(VideoUtilDelegate* delegate) { delegate_ = delegate; }
    // Forgets `delegate` if it is the registered listener; another screen's registration stays.
    static void withdrawDelegate(VideoUtilDelegate* delegate);

    // Asks the host to play a video. False when the host has no such method: then no result
    // ever comes.
    static bool showVungleVideo();
    // The host's result: a decimal text, "1" when the video was watched to its end. No text, or
    // one that does not read as 1, is a video not watched.
    static void setShowVideoIsSucess(const char* result);
    // One log line for a report that pays nothing: its video was withdrawn, or it came twice.
    static void noteStrayReport();

private:
    VideoUtil() = default;
    friend class Singleton<VideoUtil>;

    // Not owned: the listening screen.
    VideoUtilDelegate* delegate_ = nullptr;
};
