#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/generator/SheetWriter.h"
#include "engine/core/Geometry.h"

namespace assetgen {

// The list of every fixed asset the game names (assets/manifest.json): sheets with their frames,
// plain pictures, sounds and the font, with what each picture shows. Sheets whose frames come
// from the game database are listed with their data source only.
class AssetManifest {
public:
    // A text in each language; one text for all languages is stored under "".
    struct LocalText {
        std::map<std::string, std::string> texts;
        std::string in(const std::string& language) const;
        bool empty() const { return texts.empty(); }
    };

    struct FrameEntry {
        std::vector<std::string> names;   // may hold "%s" for the language code
        std::vector<std::string> states;  // per name; empty means the art's own order
        engine::Size size;                // design points
        std::string art;
        std::string icon;
        std::string tone;
        LocalText caption;
        LocalText text;
        int start = 0;  // position of the first name within its animation
        int count = 0;  // frames of the whole animation
    };

    struct SheetEntry {
        std::string plist;
        SheetWriter::TextureKind texture = SheetWriter::TextureKind::Archive;
        std::vector<FrameEntry> frames;
        std::string data;  // the database source of the frames, or empty
        int towerType = -1;
        int sheetCount = 1;
    };

    struct SoundEntry {
        std::string file;  // may hold "%d" for a number of the range
        int first = 0;
        int last = 0;
        std::string synth;
    };

    // One named picture with its language and its place within its entry.
    struct Frame {
        std::string name;
        std::string language;
        const FrameEntry* entry = nullptr;
        int position = 0;
        std::string state;
    };

    struct Sheet {
        std::string plist;
        std::string language;
        const SheetEntry* entry = nullptr;
        std::vector<Frame> frames;
    };

    struct Sound {
        std::string file;
        int number = 0;
        const SoundEntry* entry = nullptr;
    };

    static std::optional<AssetManifest> parse(const std::string& json, std::string* why);
    static std::optional<AssetManifest> load(const std::string& path, std::string* why);

    const std::vector<std::string>& languages() const { return languages_; }
    const std::string& fontFile() const { return fontFile_; }

    // The sheets with frames of their own, once per language where the name asks for it.
    std::vector<Sheet> fixedSheets() const;
    std::vector<const SheetEntry*> dataSheets() const;
    std::vector<Frame> pictures() const;
    std::vector<Sound> sounds() const;

    static bool hasLanguage(const std::string& pattern);
    static std::string withLanguage(const std::string& pattern, const std::string& language);

private:
    std::vector<Frame> framesOf(const FrameEntry& entry, const std::string& sheetLanguage) const;

    std::vector<std::string> languages_;
    std::string fontFile_;
    std::vector<SheetEntry> sheets_;
    std::vector<FrameEntry> pictures_;
    std::vector<SoundEntry> sounds_;
};

}  // namespace assetgen
