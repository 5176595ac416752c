#pragma once

#include <map>
#include <string>

#include "engine/assets/SheetDescription.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Named frames from sprite sheets. Names are global: a sheet loaded later replaces frames of the
// same name. Removing a sheet removes the frames it still provides; a frame held elsewhere (by a
// sprite) stays valid, with its texture.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Reads a ".plist" sheet and its texture (".png" or ".pvr.ccz", named relative to the
    // sheet's folder). A missing or damaged sheet or texture logs one line and adds nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    // Adds the frames of a sheet over an already loaded texture, under the given sheet key.
    void addSpriteFrames(const SheetDescription& sheet, Texture* texture,
                         const std::string& sheetKey);
    void removeSpriteFramesFromFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null and one log line when there is no such frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Null without a log line, for callers that probe.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheetKey;
    };

    SpriteFrameCache() = default;
    std::string sheetKeyFor(const std::string& plist) const;

    std::map<std::string, Entry> frames_;
};

}  // namespace engine
