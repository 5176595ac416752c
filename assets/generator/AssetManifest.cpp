/*
 * Reads the JSON manifest into entries, then expands those into the concrete sheets, frames,
 * pictures and sounds to make. Parsing stops at the first fault, leaves one message in why and
 * returns no manifest. Expansion fills "%s" with languages and "%d" in sound files with numbers.
 * The expanded items point back at entries stored in the manifest, so it must outlive them.
 */
#include "assets/generator/AssetManifest.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <fstream>
#include <sstream>

namespace assetgen {
namespace {

using Json = rapidjson::Value;

// Returns false in all cases, so a reader can report and leave in one statement. A null why just
// drops the message.
bool fail(std::string* why, const std::string& text) {
    if (why) {
        *why = text;
    }
    return false;
}

// A missing key and a value of the wrong type both give an empty string, so callers test required
// fields for emptiness.
std::string textOf(const Json& object, const char* key) {
    auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsString() ? found->value.GetString()
                                                                  : std::string();
}

// Falls back for anything that is not a whole number within int range; 2.0 counts as a fraction
// here and gives the fallback too.
int intOf(const Json& object, const char* key, int fallback) {
    auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsInt() ? found->value.GetInt() : fallback;
}

// A missing key counts as success and leaves out untouched, so a caller that needs the list must
// also check that it is not empty. On a bad item the strings before it stay in out.
bool readStrings(const Json& object, const char* key, std::vector<std::string>& out) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd()) {
        return true;
    }
    if (!found->value.IsArray()) {
        return false;
    }
    for (const Json& item : found->value.GetArray()) {
        if (!item.IsString()) {
            return false;
        }
        out.emplace_back(item.GetString());
    }
    return true;
}

bool readLocalText(const Json& object, const char* key, AssetManifest::LocalText& out) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd()) {
        return true;
    }
    if (found->value.IsString()) {
        // A plain string is stored under the empty language, which LocalText::in() falls back to,
        // so it serves all languages.
        out.texts[""] = found->value.GetString();
        return true;
    }
    if (!found->value.IsObject()) {
        return false;
    }
    for (const auto& member : found->value.GetObject()) {
        if (!member.value.IsString()) {
            return false;
        }
        out.texts[member.name.GetString()] = member.value.GetString();
    }
    return true;
}

bool readFrame(const Json& item, AssetManifest::FrameEntry& frame, std::string* why) {
    if (!item.IsObject()) {
        return fail(why, "a frame entry is not an object");
    }
    auto size = item.FindMember("size");
    // The names are read first because the later messages identify the frame by its first name.
    if (!readStrings(item, "names", frame.names) || frame.names.empty()) {
        return fail(why, "a frame entry has no list of names");
    }
    const std::string& first = frame.names.front();
    // The checks run left to right: the value must be known to be an array of two before its
    // elements are touched.
    if (size == item.MemberEnd() || !size->value.IsArray() || size->value.Size() != 2 ||
        !size->value[0].IsNumber() || !size->value[1].IsNumber()) {
        return fail(why, "frame " + first + " has no size [width, height]");
    }
    frame.size = {size->value[0].GetFloat(), size->value[1].GetFloat()};
    frame.art = textOf(item, "art");
    if (frame.art.empty()) {
        return fail(why, "frame " + first + " names no art");
    }
    frame.icon = textOf(item, "icon");
    frame.tone = textOf(item, "tone");
    frame.start = intOf(item, "start", 0);
    // The default count takes in the skipped positions: start 2 with three names gives positions
    // 2, 3 and 4 and a count of 5.
    frame.count = intOf(item, "count", frame.start + static_cast<int>(frame.names.size()));
    // States pair with names by index, so the lists must be equally long. Leaving the list out is
    // fine and gives each frame an empty state.
    if (!readStrings(item, "states", frame.states) ||
        (!frame.states.empty() && frame.states.size() != frame.names.size())) {
        return fail(why, "frame " + first + " has a states list that does not match its names");
    }
    if (!readLocalText(item, "caption", frame.caption) ||
        !readLocalText(item, "text", frame.text)) {
        return fail(why, "frame " + first + " has a caption or text that is not text");
    }
    return true;
}

bool readSheet(const Json& item, AssetManifest::SheetEntry& sheet, std::string* why) {
    sheet.plist = textOf(item, "plist");
    if (sheet.plist.empty()) {
        return fail(why, "a sheet entry has no plist");
    }
    // The texture has no default in the manifest: a missing one reads as empty and is refused.
    // "archive" leaves the field as the entry was created.
    std::string texture = textOf(item, "texture");
    if (texture == "png") {
        sheet.texture = SheetWriter::TextureKind::Png;
    } else if (texture != "archive") {
        return fail(why, "sheet " + sheet.plist + " has texture \"" + texture +
                             "\"; expected \"archive\" or \"png\"");
    }
    sheet.data = textOf(item, "data");
    sheet.towerType = intOf(item, "towerType", -1);
    sheet.sheetCount = intOf(item, "sheetCount", 1);
    auto frames = item.FindMember("frames");
    if (frames == item.MemberEnd()) {
        // Only a sheet with a data source may go without frames, since fixedSheets() passes over
        // it and dataSheets() hands it on.
        return sheet.data.empty() ? fail(why, "sheet " + sheet.plist + " has no frames") : true;
    }
    if (!frames->value.IsArray()) {
        return fail(why, "sheet " + sheet.plist + " has frames that are not a list");
    }
    for (const Json& frameItem : frames->value.GetArray()) {
        AssetManifest::FrameEntry frame;
        if (!readFrame(frameItem, frame, why)) {
            return false;
        }
        sheet.frames.push_back(std::move(frame));
    }
    return true;
}

bool readSound(const Json& item, AssetManifest::SoundEntry& sound, std::string* why) {
    sound.file = textOf(item, "file");
    sound.synth = textOf(item, "synth");
    if (sound.file.empty() || sound.synth.empty()) {
        return fail(why, "a sound entry needs a file and a synth");
    }
    auto range = item.FindMember("range");
    // Without a range, first and last keep the values the entry was created with. The range
    // matters only when the file name holds "%d"; see sounds().
    if (range != item.MemberEnd()) {
        if (!range->value.IsArray() || range->value.Size() != 2 || !range->value[0].IsInt() ||
            !range->value[1].IsInt()) {
            return fail(why, "sound " + sound.file + " has a range that is not [first, last]");
        }
        sound.first = range->value[0].GetInt();
        sound.last = range->value[1].GetInt();
    }
    return true;
}

}  // namespace

// Tries the exact language, then the text stored for all languages, then gives up with an empty
// string. With "Go" for "en" and "Start" under the empty key, asking for "de" gives "Start".
std::string AssetManifest::LocalText::in(const std::string& language) const {
    auto found = texts.find(language);
    if (found != texts.end()) {
        return found->second;
    }
    found = texts.find("");
    return found != texts.end() ? found->second : std::string();
}

// Checks the languages before anything else and insists on at least one, because framesOf() takes
// the first as its default without looking.
std::optional<AssetManifest> AssetManifest::parse(const std::string& json, std::string* why) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError()) {
        fail(why, std::string("not JSON: ") +
                      rapidjson::GetParseError_En(document.GetParseError()) + " at offset " +
                      std::to_string(document.GetErrorOffset()));
        return std::nullopt;
    }
    if (!document.IsObject()) {
        fail(why, "the top level is not an object");
        return std::nullopt;
    }
    AssetManifest manifest;
    if (!readStrings(document, "languages", manifest.languages_) || manifest.languages_.empty()) {
        fail(why, "no list of languages");
        return std::nullopt;
    }
    auto font = document.FindMember("font");
    if (font != document.MemberEnd() && font->value.IsObject()) {
        manifest.fontFile_ = textOf(font->value, "file");
    }
    // A missing font, one that is not an object and one without a file name all end in this
    // message.
    if (manifest.fontFile_.empty()) {
        fail(why, "no font file");
        return std::nullopt;
    }
    // Gives null for a missing key or a value that is not a list. An empty list passes, so a
    // manifest without sounds must say so with [].
    auto listOf = [&document](const char* key) -> const Json* {
        auto found = document.FindMember(key);
        return found != document.MemberEnd() && found->value.IsArray() ? &found->value : nullptr;
    };
    const Json* sheets = listOf("sheets");
    const Json* pictures = listOf("pictures");
    const Json* sounds = listOf("sounds");
    if (!sheets || !pictures || !sounds) {
        fail(why, "the lists \"sheets\", \"pictures\" and \"sounds\" are all needed");
        return std::nullopt;
    }
    for (const Json& item : sheets->GetArray()) {
        SheetEntry sheet;
        if (!readSheet(item, sheet, why)) {
            return std::nullopt;
        }
        manifest.sheets_.push_back(std::move(sheet));
    }
    for (const Json& item : pictures->GetArray()) {
        FrameEntry picture;
        if (!readFrame(item, picture, why)) {
            return std::nullopt;
        }
        manifest.pictures_.push_back(std::move(picture));
    }
    for (const Json& item : sounds->GetArray()) {
        SoundEntry sound;
        if (!readSound(item, sound, why)) {
            return std::nullopt;
        }
        manifest.sounds_.push_back(std::move(sound));
    }
    return manifest;
}

std::optional<AssetManifest> AssetManifest::load(const std::string& path, std::string* why) {
    // Binary mode keeps the bytes unchanged, so the offset in a parse error matches the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(why, "cannot read " + path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<AssetManifest> manifest = parse(text.str(), why);
    // The path is added here because parse() sees only text and cannot name the file.
    if (!manifest && why) {
        *why = path + ": " + *why;
    }
    return manifest;
}

bool AssetManifest::hasLanguage(const std::string& pattern) {
    return pattern.find("%s") != std::string::npos;
}

std::string AssetManifest::withLanguage(const std::string& pattern, const std::string& language) {
    std::string out = pattern;
    for (std::size_t at = out.find("%s"); at != std::string::npos; at = out.find("%s", at)) {
        out.replace(at, 2, language);
        // Moves past the inserted text, so a "%s" inside the language itself is not replaced again
        // and the loop ends. "a_%s_%s" with "en" gives "a_en_en".
        at += language.size();
    }
    return out;
}

// Expands one entry into frames, name by name. The entry must be one stored in the manifest, not a
// temporary, because each frame keeps its address.
std::vector<AssetManifest::Frame> AssetManifest::framesOf(const FrameEntry& entry,
                                                          const std::string& sheetLanguage) const {
    std::vector<Frame> frames;
    for (std::size_t i = 0; i < entry.names.size(); ++i) {
        const std::string& name = entry.names[i];
        std::vector<std::string> languages{sheetLanguage};
        // A sheet made for one language fixes the language of all its frames. Otherwise a name
        // with "%s" gives one frame per language: "play_%s" with "en" and "de" gives play_en and
        // play_de.
        if (sheetLanguage.empty() && hasLanguage(name)) {
            languages = languages_;
        }
        for (const std::string& language : languages) {
            Frame frame;
            frame.name = withLanguage(name, language);
            // A frame tied to no language still needs one for its caption and text, so it takes
            // the first in the list.
            frame.language = language.empty() ? languages_.front() : language;
            frame.entry = &entry;
            // Counted by name, not by frame, so the language versions of one name share a
            // position.
            frame.position = entry.start + static_cast<int>(i);
            frame.state = entry.states.empty() ? std::string() : entry.states[i];
            frames.push_back(std::move(frame));
        }
    }
    return frames;
}

std::vector<AssetManifest::Sheet> AssetManifest::fixedSheets() const {
    std::vector<Sheet> out;
    for (const SheetEntry& entry : sheets_) {
        if (!entry.data.empty()) {
            continue;
        }
        // A single empty language makes one sheet and leaves the choice to framesOf(), which can
        // then put all language versions of a frame on that same sheet.
        std::vector<std::string> languages{std::string()};
        if (hasLanguage(entry.plist)) {
            languages = languages_;
        }
        for (const std::string& language : languages) {
            Sheet sheet;
            sheet.plist = withLanguage(entry.plist, language);
            sheet.language = language;
            sheet.entry = &entry;
            for (const FrameEntry& frameEntry : entry.frames) {
                std::vector<Frame> frames = framesOf(frameEntry, language);
                sheet.frames.insert(sheet.frames.end(), frames.begin(), frames.end());
            }
            out.push_back(std::move(sheet));
        }
    }
    return out;
}

// Returns exactly the entries that fixedSheets() skips, unexpanded, so any "%s" in the plist is
// still there.
std::vector<const AssetManifest::SheetEntry*> AssetManifest::dataSheets() const {
    std::vector<const SheetEntry*> out;
    for (const SheetEntry& entry : sheets_) {
        if (!entry.data.empty()) {
            out.push_back(&entry);
        }
    }
    return out;
}

std::vector<AssetManifest::Frame> AssetManifest::pictures() const {
    std::vector<Frame> out;
    for (const FrameEntry& entry : pictures_) {
        // Pictures belong to no sheet, so the empty language lets names with "%s" expand to all
        // languages.
        std::vector<Frame> frames = framesOf(entry, std::string());
        out.insert(out.end(), frames.begin(), frames.end());
    }
    return out;
}

std::vector<AssetManifest::Sound> AssetManifest::sounds() const {
    std::vector<Sound> out;
    for (const SoundEntry& entry : sounds_) {
        // Only the first "%d" is filled in. A name without one gives a single sound numbered 0,
        // whatever its range says.
        std::size_t mark = entry.file.find("%d");
        if (mark == std::string::npos) {
            out.push_back({entry.file, 0, &entry});
            continue;
        }
        // Both ends are included: "hit%d.mp3" with range 1 to 3 gives hit1, hit2 and hit3, while a
        // first above last gives none. Each turn starts from a fresh copy of the name, so mark
        // stays right.
        for (int number = entry.first; number <= entry.last; ++number) {
            std::string file = entry.file;
            file.replace(mark, 2, std::to_string(number));
            out.push_back({file, number, &entry});
        }
    }
    return out;
}

}  // namespace assetgen
