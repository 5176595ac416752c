#pragma once

#include <string>
#include <vector>

#include "assets/generator/OutputFolder.h"
#include "assets/generator/SheetPacker.h"
#include "engine/assets/Image.h"
#include "engine/assets/TextureArchive.h"

namespace assetgen {

// Writes sprite sheets (the ".plist" and its texture beside it, named after it) and plain
// pictures into the output folder.
class SheetWriter {
public:
    enum class TextureKind {
        Archive,  // ".pvr.ccz", encrypted with the build's texture key
        Png,
    };

    SheetWriter(const OutputFolder& output, engine::TextureArchive::Key key);

    static std::string textureFileFor(const std::string& plistPath, TextureKind kind);

    bool writeSheet(const std::string& plistPath, TextureKind kind,
                    std::vector<SheetPacker::Frame> frames, std::string* why) const;
    bool writePicture(const std::string& path, const engine::Image& picture,
                      std::string* why) const;

private:
    const OutputFolder& output_;
    engine::TextureArchive::Key key_;
};

}  // namespace assetgen
