/*
 * Converts between sprite sheet descriptions and property list XML, in which a dictionary is a
 * flat run of key elements, each followed by its value. Parsing finds the frame and metadata
 * dictionaries by key, then reads each frame from brace-and-comma texts into numbers. Structural
 * damage refuses the whole sheet with a reason in `why`, while a frame with a number that is not
 * finite is logged and left out. Writing builds the same layout, with numbers in a form that reads
 * back to the same float.
 */
#include "engine/assets/SpriteSheetPlist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool fail(std::string* why, const std::string& text) {
    if (why) {
        *why = text;
    }
    return false;
}

// The value element that follows <key>name</key> in a dictionary.
pugi::xml_node valueFor(pugi::xml_node dict, const char* name) {
    // The first matching key wins. A missing key gives an empty node, whose name and text are
    // empty strings, so callers can test or read the result without a separate check.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::strcmp(key.child_value(), name) == 0) {
            // Relies on the parser's default mode, which keeps neither comments nor blank text, so
            // the next sibling is the value even in an indented file.
            return key.next_sibling();
        }
    }
    return {};
}

// Reads the numbers of a text like "{{1,2},{3,4}}"; nothing unless there are exactly `count`.
std::optional<std::vector<float>> numbersIn(const char* text, std::size_t count) {
    std::vector<float> numbers;
    const char* end = text + std::strlen(text);
    for (const char* at = text; at < end;) {
        // Braces and commas merely separate, and nesting is not checked: "{{1,2},{3,4}}" and "1 2
        // 3 4" give the same four numbers.
        if (*at == '{' || *at == '}' || *at == ',' || *at == ' ') {
            ++at;
            continue;
        }
        float value = 0;
        // Independent of the locale, so the decimal point is a dot everywhere. `next` is moved
        // past the number even when it is out of range, which lets the loop go on.
        auto [next, error] = std::from_chars(at, end, value);
        if (error == std::errc::result_out_of_range) {
            // A number no float can hold is as unusable as "inf": only its frame is dropped.
            value = std::numeric_limits<float>::quiet_NaN();
        } else if (error != std::errc()) {
            return std::nullopt;
        }
        numbers.push_back(value);
        at = next;
    }
    if (numbers.size() != count) {
        return std::nullopt;
    }
    return numbers;
}

// Origin first, then size. An absent value has an empty text, hence no numbers, and is refused
// like a malformed one.
std::optional<Rect> rectIn(pugi::xml_node value) {
    auto n = numbersIn(value.child_value(), 4);
    if (!n) {
        return std::nullopt;
    }
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<Vec2> pointIn(pugi::xml_node value) {
    auto n = numbersIn(value.child_value(), 2);
    if (!n) {
        return std::nullopt;
    }
    return Vec2((*n)[0], (*n)[1]);
}

std::optional<Size> sizeIn(pugi::xml_node value) {
    auto point = pointIn(value);
    if (!point) {
        return std::nullopt;
    }
    return Size(point->x, point->y);
}

// Only "frame" is required. An optional value may be missing, but one that is present and
// malformed fails the frame, and with it the whole sheet.
bool readFrame(const char* name, pugi::xml_node dict, SheetFrameDescription& frame,
               std::string* why) {
    frame.name = name;
    auto rect = rectIn(valueFor(dict, "frame"));
    if (!rect) {
        return fail(why, std::string("frame ") + name + " has no valid \"frame\"");
    }
    frame.rect = *rect;
    pugi::xml_node offset = valueFor(dict, "offset");
    if (offset) {
        auto point = pointIn(offset);
        if (!point) {
            return fail(why, std::string("frame ") + name + " has a malformed \"offset\"");
        }
        frame.offset = *point;
    }
    // Booleans are elements named true or false, so the name is compared and not the text. A
    // missing key has an empty name and reads as false.
    frame.rotated = std::strcmp(valueFor(dict, "rotated").name(), "true") == 0;
    pugi::xml_node source = valueFor(dict, "sourceSize");
    // Without a source size the frame counts as untrimmed and takes the size of its rect.
    auto sourceSize = source ? sizeIn(source) : std::optional<Size>(rect->size);
    if (!sourceSize) {
        return fail(why, std::string("frame ") + name + " has a malformed \"sourceSize\"");
    }
    frame.sourceSize = *sourceSize;
    return true;
}

// "nan" and "inf" read as numbers, but no frame can be placed or drawn with them.
bool hasOnlyFiniteNumbers(const SheetFrameDescription& frame) {
    const float numbers[] = {frame.rect.origin.x,    frame.rect.origin.y,    frame.rect.size.width,
                             frame.rect.size.height, frame.offset.x,         frame.offset.y,
                             frame.sourceSize.width, frame.sourceSize.height};
    return std::all_of(std::begin(numbers), std::end(numbers),
                       [](float value) { return std::isfinite(value); });
}

// Gives the shortest text that reads back to the same float, such as "0.5" or "12", in any locale.
// The buffer has ample room for that form, so the error is not looked at.
std::string number(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string pair(float a, float b) {
    return "{" + number(a) + "," + number(b) + "}";
}

// The key and its value must be appended one right after the other, because valueFor() takes the
// sibling next to the key.
void appendString(pugi::xml_node dict, const char* key, const std::string& value) {
    dict.append_child("key").text().set(key);
    dict.append_child("string").text().set(value.c_str());
}

void appendFrame(pugi::xml_node frames, const SheetFrameDescription& frame) {
    frames.append_child("key").text().set(frame.name.c_str());
    pugi::xml_node dict = frames.append_child("dict");
    const Rect& r = frame.rect;
    appendString(
        dict, "frame",
        "{" + pair(r.origin.x, r.origin.y) + "," + pair(r.size.width, r.size.height) + "}");
    appendString(dict, "offset", pair(frame.offset.x, frame.offset.y));
    dict.append_child("key").text().set("rotated");
    // An empty element whose name is the value, as readFrame() expects.
    dict.append_child(frame.rotated ? "true" : "false");
    appendString(dict, "sourceSize", pair(frame.sourceSize.width, frame.sourceSize.height));
}

}  // namespace

std::optional<SheetDescription> SpriteSheetPlist::parse(const std::string& xml, std::string* why) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        fail(why, std::string("not XML: ") + parsed.description());
        return std::nullopt;
    }
    // Looking up children of an empty node gives another empty node, so a document without these
    // elements ends up at the check below instead of needing one at each step.
    pugi::xml_node top = document.child("plist").child("dict");
    pugi::xml_node frames = valueFor(top, "frames");
    pugi::xml_node metadata = valueFor(top, "metadata");
    // Covers both a missing key and a value of the wrong kind, as an empty node's name is not
    // "dict" either.
    if (std::strcmp(frames.name(), "dict") != 0 || std::strcmp(metadata.name(), "dict") != 0) {
        fail(why, "no \"frames\" and \"metadata\" dictionaries");
        return std::nullopt;
    }
    SheetDescription sheet;
    sheet.textureFileName = valueFor(metadata, "textureFileName").child_value();
    if (sheet.textureFileName.empty()) {
        fail(why, "no \"textureFileName\"");
        return std::nullopt;
    }
    // The size is optional: when it is missing or malformed, the sheet keeps or gets the default
    // Size and parsing goes on.
    if (pugi::xml_node size = valueFor(metadata, "size")) {
        // Only a hint about the texture: one that is not finite is no hint at all.
        const Size hint = sizeIn(size).value_or(Size());
        if (std::isfinite(hint.width) && std::isfinite(hint.height)) {
            sheet.size = hint;
        }
    }
    // Steps over the keys alone, with each frame's dictionary taken from the sibling after its
    // key. Frames keep their document order, and repeated names are all kept.
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        SheetFrameDescription frame;
        pugi::xml_node dict = key.next_sibling();
        if (std::strcmp(dict.name(), "dict") != 0) {
            fail(why, std::string("frame ") + key.child_value() + " has no dictionary");
            return std::nullopt;
        }
        if (!readFrame(key.child_value(), dict, frame, why)) {
            return std::nullopt;
        }
        // Comes after readFrame() has succeeded, so a frame that is both malformed and not finite
        // still refuses the sheet.
        if (!hasOnlyFiniteNumbers(frame)) {
            log("SpriteSheetPlist: frame %s has a number that is not finite and was dropped",
                frame.name.c_str());
            continue;
        }
        sheet.frames.push_back(std::move(frame));
    }
    return sheet;
}

// Produces the layout parse() looks for: a top dictionary with "frames" and "metadata", each
// frame's name as the key of its own dictionary. The order of the calls is the order in the file.
std::string SpriteSheetPlist::write(const SheetDescription& sheet) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    document.append_child(pugi::node_doctype)
        .set_value(
            "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version").set_value("1.0");
    pugi::xml_node top = plist.append_child("dict");

    top.append_child("key").text().set("frames");
    pugi::xml_node frames = top.append_child("dict");
    // Names are not checked for duplicates; each frame gets its own entry, in the order of the
    // vector.
    for (const SheetFrameDescription& frame : sheet.frames) {
        appendFrame(frames, frame);
    }

    top.append_child("key").text().set("metadata");
    pugi::xml_node metadata = top.append_child("dict");
    metadata.append_child("key").text().set("format");
    metadata.append_child("integer").text().set("2");
    appendString(metadata, "size", pair(sheet.size.width, sheet.size.height));
    appendString(metadata, "textureFileName", sheet.textureFileName);

    std::ostringstream out;
    // Special characters in names, such as an ampersand, are escaped here, so the texts above are
    // set as they are.
    document.save(out, "\t", pugi::format_default);
    return out.str();
}

}  // namespace engine
