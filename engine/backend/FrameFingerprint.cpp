/*
 * Folds a frame's drawing commands into one running digest, in the order of the calls. Each add
 * method mixes a tag and then its command's fields, if it has any, through helpers that all end in
 * mixBytes. No add method starts the digest over, so frames run together unless reset comes
 * between them.
 */
#include "engine/backend/FrameFingerprint.h"

#include <cstring>

namespace engine {
namespace {

// Tags keep a quad's fields from reading as a text's or a clip's.
enum class Entry : std::uint8_t { Quad, Text, Clip, Unclip, Placement };

}  // namespace

void FrameFingerprint::mixBytes(const void* bytes, std::size_t count) {
    digest_.add(bytes, count);
}

template <typename T>
void FrameFingerprint::mix(const T& value) {
    // Takes the value's raw bytes, padding included, so structs are split into fields before they
    // come here; 0.0f and -0.0f count as different.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    mixBytes(bytes, sizeof(T));
}

void FrameFingerprint::mixTransform(const AffineTransform& t) {
    for (float part : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        mix(part);
    }
}

void FrameFingerprint::mixRect(const Rect& rect) {
    for (float part : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}) {
        mix(part);
    }
}

void FrameFingerprint::mixColor(const Color4B& color) {
    for (std::uint8_t part : {color.r, color.g, color.b, color.a}) {
        mix(part);
    }
}

void FrameFingerprint::mixText(const std::string& text) {
    // The length goes first so that neighbouring strings keep their boundary: "ab" then "c" must
    // not read as "a" then "bc".
    mix(text.size());
    mixBytes(text.data(), text.size());
}

void FrameFingerprint::addQuad(const QuadCommand& command) {
    mix(Entry::Quad);
    mixTransform(command.transform);
    mixRect(command.rect);
    mix(reinterpret_cast<std::uintptr_t>(command.texture));
    mixRect(command.textureRect);
    for (bool flag : {command.textureRotated, command.flipX, command.flipY}) {
        mix(flag);
    }
    mixColor(command.color);
}

void FrameFingerprint::addText(const TextCommand& command) {
    mix(Entry::Text);
    mixTransform(command.transform);
    mixRect(command.rect);
    mixText(command.text);
    // A field added to TextStyle must be mixed below too, or a change in it leaves the digest the
    // same.
    const TextStyle& style = command.style;
    mixText(style.fontFile);
    for (float part : {style.fontSize, style.dimensions.width, style.dimensions.height}) {
        mix(part);
    }
    mix(style.alignment);
    mix(style.verticalAlignment);
    mix(style.outline);
    mixColor(style.outlineColor);
    mix(style.outlineSize);
    mixColor(command.color);
}

void FrameFingerprint::addClip(const Rect& worldRect) {
    mix(Entry::Clip);
    mixRect(worldRect);
}

void FrameFingerprint::addUnclip() {
    mix(Entry::Unclip);
}

void FrameFingerprint::addPlacement(int x, int y, int width, int height) {
    mix(Entry::Placement);
    for (int part : {x, y, width, height}) {
        mix(part);
    }
}

}  // namespace engine
