/*
 * Loads sprite sheets and keeps their frames in one map from name to frame and sheet key. Loading
 * a file resolves its path, parses the sheet, gets the texture and only then hands over to
 * addSpriteFrames, so a failure on the way leaves the map untouched. The key is the sheet's
 * resolved path, and removal and the loaded check resolve their argument the same way to find
 * matching entries.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <algorithm>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteSheetPlist.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Keeps the slash, so "/r/ui/a.plist" gives "/r/ui/" and a file name can be appended directly. A
// path without a slash gives an empty folder.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Touching the far edge is allowed: in a texture 64 wide, a frame at x 60 may be 4 wide but not 5.
bool liesWithin(const Rect& area, const Texture& texture) {
    return area.origin.x >= 0 && area.origin.y >= 0 && area.size.width >= 0 &&
           area.size.height >= 0 && area.getMaxX() <= static_cast<float>(texture.getPixelsWide()) &&
           area.getMaxY() <= static_cast<float>(texture.getPixelsHigh());
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

// Different spellings of one sheet file lead to the same key. When the file is not found, the name
// itself serves, which still matches frames added under that name as their key.
std::string SpriteFrameCache::sheetKeyFor(const std::string& plist) const {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    return fullPath.empty() ? plist : fullPath;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("SpriteFrameCache: sheet %s not found", plist.c_str());
        return;
    }
    std::string why;
    std::optional<SheetDescription> sheet =
        SpriteSheetPlist::parse(FileUtils::getInstance().getStringFromFile(fullPath), &why);
    if (!sheet) {
        log("SpriteFrameCache: cannot read sheet %s: %s", fullPath.c_str(), why.c_str());
        return;
    }
    Texture* texture =
        TextureCache::getInstance().addImage(folderOf(fullPath) + sheet->textureFileName);
    if (!texture) {
        return;  // the texture cache has said why
    }
    addSpriteFrames(*sheet, texture, fullPath);
}

void SpriteFrameCache::addSpriteFrames(const SheetDescription& sheet, Texture* texture,
                                       const std::string& sheetKey) {
    if (!texture) {
        return;
    }
    std::size_t skipped = 0;
    for (const SheetFrameDescription& description : sheet.frames) {
        SpriteFrame* frame = SpriteFrame::create(texture, description.rect, description.rotated,
                                                 description.offset, description.sourceSize);
        // The check uses the area as stored, with the sides of rotated frames swapped; the upright
        // rect could pass or fail wrongly.
        if (!liesWithin(frame->getTextureRect(), *texture)) {
            ++skipped;
            continue;
        }
        // Replaces frame and key together, so a name taken over by a later sheet is no longer
        // removed with the earlier one.
        frames_[description.name] = Entry{frame, sheetKey};
    }
    if (skipped > 0) {
        log("SpriteFrameCache: %zu frames of %s lie outside their texture and were skipped",
            skipped, sheetKey.c_str());
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string key = sheetKeyFor(plist);
    std::erase_if(frames_, [&key](const auto& entry) { return entry.second.sheetKey == key; });
}

// True while at least one frame still carries this sheet's key, so it turns false once all of them
// have been removed or replaced by other sheets.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string key = sheetKeyFor(plist);
    return std::any_of(frames_.begin(), frames_.end(),
                       [&key](const auto& entry) { return entry.second.sheetKey == key; });
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        // Stored with an empty sheet key, as the frame comes from no sheet file.
        frames_[name] = Entry{frame, {}};
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) {
        log("SpriteFrameCache: no frame named %s", name.c_str());
    }
    return frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto found = frames_.find(name);
    // The pointer is borrowed from the cache's own reference, so a caller that keeps it beyond the
    // entry's removal must hold a reference itself.
    return found == frames_.end() ? nullptr : found->second.frame.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

}  // namespace engine
