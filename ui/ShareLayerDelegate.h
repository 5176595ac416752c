#pragma once

// The screen that opened a share popup; the popup itself never calls it.
class ShareLayerDelegate {
public:
    virtual ~ShareLayerDelegate() = default;
    virtual void shareLayerGoBack() {}
};
