/*
 * Turns packed frames or a single picture into files under the output folder. A sheet is packed,
 * given its texture's name, encoded and then written as two files that sit side by side; a failing
 * stage returns false and the later ones do not run. Nothing reaches the output until packing and
 * encoding have both succeeded.
 */
#include "assets/generator/SheetWriter.h"

#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteSheetPlist.h"

namespace assetgen {
namespace {

// Keeps the trailing slash, so the result can be put straight before a file name: "ui/hud.plist"
// gives "ui/", and a bare "hud.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SheetWriter::SheetWriter(const OutputFolder& output, engine::TextureArchive::Key key)
    : output_(output), key_(key) {}

std::string SheetWriter::textureFileFor(const std::string& plistPath, TextureKind kind) {
    std::string file = plistPath.substr(folderOf(plistPath).size());
    std::size_t dot = file.rfind(".plist");
    // The last ".plist" and what follows it are cut, so "ui/hud.plist" becomes "hud.pvr.ccz" or
    // "hud.png". A name without it keeps its full text and just gains the suffix.
    std::string base = dot == std::string::npos ? file : file.substr(0, dot);
    return base + (kind == TextureKind::Archive ? ".pvr.ccz" : ".png");
}

bool SheetWriter::writeSheet(const std::string& plistPath, TextureKind kind,
                             std::vector<SheetPacker::Frame> frames, std::string* why) const {
    std::string packWhy;
    std::optional<SheetPacker::Result> packed = SheetPacker::pack(std::move(frames), &packWhy);
    if (!packed) {
        if (why) {
            *why = "cannot pack " + plistPath + ": " + packWhy;
        }
        return false;
    }
    std::string textureFile = textureFileFor(plistPath, kind);
    // Must be set before the plist is serialised below. The name carries no folder, because the
    // texture lies beside the plist.
    packed->sheet.textureFileName = textureFile;
    std::vector<uint8_t> texture = kind == TextureKind::Archive
                                       ? engine::TextureArchive::encode(packed->texture, key_)
                                       : engine::PngCodec::encode(packed->texture);
    if (texture.empty()) {
        if (why) {
            *why = "cannot encode the texture of " + plistPath;
        }
        return false;
    }
    // The texture first: a sheet on disk always finds its texture.
    return output_.write(folderOf(plistPath) + textureFile, texture, why) &&
           output_.write(plistPath, engine::SpriteSheetPlist::write(packed->sheet), why);
}

bool SheetWriter::writePicture(const std::string& path, const engine::Image& picture,
                               std::string* why) const {
    std::vector<uint8_t> png = engine::PngCodec::encode(picture);
    if (png.empty()) {
        if (why) {
            *why = "cannot encode " + path;
        }
        return false;
    }
    return output_.write(path, png, why);
}

}  // namespace assetgen
