#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SheetDescription.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/SpriteSheetPlist.h"
#include "engine/base/Director.h"
#include "engine/testing/Harness.h"

// A sprite sheet whose frames have known sizes, written into the harness's resource root so that
// rules that depend on picture sizes can be checked without the generated art. Every frame shows
// the same pixel of a tiny texture; only its declared size matters.
struct SheetFixture {
    struct Frame {
        std::string name;
        engine::Size points;
    };

    // Writes `plistPath` and its texture beside it.
    static void write(const engine::testing::Harness& harness, const std::string& plistPath,
                      const std::vector<Frame>& frames) {
        const float pixelsPerPoint = engine::Director::getInstance().getContentScaleFactor();
        engine::Image image;
        image.width = 2;
        image.height = 2;
        image.pixels.assign(image.byteCount(), 255);
        const std::string textureName = baseName(plistPath) + ".png";
        const std::vector<uint8_t> png = engine::PngCodec::encode(image);
        harness.writeResource(folderOf(plistPath) + textureName,
                              std::string(png.begin(), png.end()));

        engine::SheetDescription sheet;
        sheet.textureFileName = textureName;
        sheet.size = {2, 2};
        for (const Frame& frame : frames) {
            engine::SheetFrameDescription description;
            description.name = frame.name;
            description.rect = {0, 0, 1, 1};
            description.sourceSize = frame.points * pixelsPerPoint;
            sheet.frames.push_back(description);
        }
        harness.writeResource(plistPath, engine::SpriteSheetPlist::write(sheet));
    }

    // Writes the sheet and loads it into the frame cache.
    static void load(const engine::testing::Harness& harness, const std::string& plistPath,
                     const std::vector<Frame>& frames) {
        write(harness, plistPath, frames);
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plistPath);
    }

private:
    static std::string folderOf(const std::string& path) {
        const std::size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    static std::string baseName(const std::string& path) {
        const std::string file = path.substr(folderOf(path).size());
        return file.substr(0, file.find_last_of('.'));
    }
};
