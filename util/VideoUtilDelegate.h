#pragma once

// Told whether the rewarded video the listener asked for was watched to its end.
class VideoUtilDelegate {
public:
    virtual ~VideoUtilDelegate() = default;
    virtual void videoFinished(bool watched) = 0;
};
