/*
 * Gathers a readable line for each expected asset that is absent from the output folder. A failed
 * check adds to one shared list and lets the caller carry on, so problems() is read after the last
 * expectation and an empty list means that all of them held.
 */
#include "assets/generator/AssetVerifier.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/SpriteSheetPlist.h"

namespace assetgen {

// Keeps a reference, so the folder object must outlive the verifier.
AssetVerifier::AssetVerifier(const OutputFolder& output) : output_(output) {}

void AssetVerifier::expectFile(const std::string& path) {
    if (!output_.exists(path)) {
        problems_.push_back("not produced: " + path);
    }
}

void AssetVerifier::expectSheet(const std::string& plist, const std::vector<std::string>& frames) {
    std::ifstream in(output_.pathOf(plist), std::ios::binary);
    if (!in) {
        problems_.push_back("not produced: " + plist);
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    std::optional<engine::SheetDescription> sheet =
        engine::SpriteSheetPlist::parse(text.str(), &why);
    if (!sheet) {
        problems_.push_back("not a sheet: " + plist + " (" + why + ")");
        return;
    }
    // The texture name is taken as relative to the plist: "a/b.plist" naming "b.png" looks for
    // "a/b.png", while a plist without a slash adds no folder.
    std::size_t slash = plist.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : plist.substr(0, slash + 1);
    expectFile(folder + sheet->textureFileName);
    std::set<std::string> present;
    for (const engine::SheetFrameDescription& frame : sheet->frames) {
        present.insert(frame.name);
    }
    for (const std::string& frame : frames) {
        if (!present.contains(frame)) {
            problems_.push_back("not produced: frame " + frame + " in " + plist);
        }
    }
}

}  // namespace assetgen
