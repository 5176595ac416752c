#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/generator/AssetManifest.h"
#include "assets/generator/GameContent.h"
#include "assets/generator/SheetWriter.h"
#include "engine/assets/Image.h"

namespace assetgen {

// The sheets whose frames the game database names: monster walks, tower grades, bullets and
// their hits, the level maps and their previews. Frame names follow the game's own naming of
// animated pictures.
class DataSheets {
public:
    struct Frame {
        std::string name;
        std::function<engine::Image()> paint;
    };

    struct Sheet {
        std::string plist;
        SheetWriter::TextureKind texture = SheetWriter::TextureKind::Archive;
        std::vector<Frame> frames;
        std::string recipe;  // every input of its pictures, for the fingerprint
    };

    // The concrete sheets of one data entry of the manifest; `why` is set for an unknown source
    // or data the pictures cannot be made from.
    static std::vector<Sheet> sheetsFor(const AssetManifest::SheetEntry& entry,
                                        const GameContent& content, std::string* why);

    // "themes/map/map_%s/map_%s_%d.plist" with every "%s" the page code and "%d" the number.
    static std::string formatPath(const std::string& pattern, const std::string& code, int number);

private:
    static std::vector<Sheet> monsterSheets(const AssetManifest::SheetEntry& entry,
                                            const GameContent& content);
    static std::vector<Sheet> towerSheets(const AssetManifest::SheetEntry& entry,
                                          const GameContent& content);
    static std::vector<Sheet> bulletSheets(const AssetManifest::SheetEntry& entry,
                                           const GameContent& content, bool hits);
    static std::vector<Sheet> mapSheets(const AssetManifest::SheetEntry& entry,
                                        const GameContent& content, std::string* why);
    static std::vector<Sheet> smallMapSheets(const AssetManifest::SheetEntry& entry,
                                             const GameContent& content, std::string* why);
};

}  // namespace assetgen
