/*
 * Feeds hand-made quad and text commands to a FrameFingerprint and compares the values that come
 * out. fingerprintOf plays one small frame in drawing order: placement, an optional clip, the
 * quad, the text and the matching unclip. The cases each change one thing in a fresh copy of the
 * same base frame, so a failing name points straight at the input that the fingerprint left out.
 */
#include "engine/backend/FrameFingerprint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Frame {
    engine::QuadCommand quad;
    engine::TextCommand text;
    bool clipped = false;
};

std::uint64_t fingerprintOf(const Frame& frame) {
    engine::FrameFingerprint fingerprint;
    fingerprint.addPlacement(0, 0, 1024, 768);
    // The clip opens before both commands and closes after them, so quad and text are the same in
    // a clipped frame and only the clip itself can make the value differ.
    if (frame.clipped) {
        fingerprint.addClip({{0, 0}, {100, 100}});
    }
    fingerprint.addQuad(frame.quad);
    fingerprint.addText(frame.text);
    if (frame.clipped) {
        fingerprint.addUnclip();
    }
    return fingerprint.value();
}

Frame aFrame() {
    Frame frame;
    frame.quad.rect = {{0, 0}, {64, 32}};
    frame.quad.transform.tx = 100;
    frame.text.text = "Gold 120";
    frame.text.style.fontSize = 24;
    return frame;
}

TEST(FrameFingerprintTest, TheSameFrameGivesTheSameFingerprintAndAnyVisibleChangeAnother) {
    EXPECT_EQ(fingerprintOf(aFrame()), fingerprintOf(aFrame()));
    struct Change {
        const char* name;
        std::function<void(Frame&)> apply;
    };
    const std::vector<Change> changes = {
        {"AQuadMovesByAPoint", [](Frame& f) { f.quad.transform.tx += 1; }},
        {"AQuadFades", [](Frame& f) { f.quad.color.a = 200; }},
        {"AQuadIsMirrored", [](Frame& f) { f.quad.flipX = true; }},
        {"AnotherPartOfTheTexture", [](Frame& f) { f.quad.textureRect.origin.x = 8; }},
        {"ATextChanges", [](Frame& f) { f.text.text = "Gold 121"; }},
        {"ATextsColourChanges", [](Frame& f) { f.text.color.g = 0; }},
        {"ATextGrows", [](Frame& f) { f.text.style.fontSize = 26; }},
        {"AClipComesIn", [](Frame& f) { f.clipped = true; }},
    };
    for (const Change& change : changes) {
        Frame changed = aFrame();
        change.apply(changed);
        EXPECT_NE(fingerprintOf(changed), fingerprintOf(aFrame())) << change.name;
    }
}

TEST(FrameFingerprintTest, ThePlacementOnTheWindowCounts) {
    engine::FrameFingerprint a;
    engine::FrameFingerprint b;
    a.addPlacement(0, 0, 1024, 768);
    b.addPlacement(128, 0, 1024, 768);
    EXPECT_NE(a.value(), b.value());
    // After a reset the same placement has to give the value of a new object; anything left over
    // from the placement at 128 would keep b apart from a.
    b.reset();
    b.addPlacement(0, 0, 1024, 768);
    EXPECT_EQ(a.value(), b.value());
}

}  // namespace
