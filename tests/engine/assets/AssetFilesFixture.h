/*
 * Each test gets its own temporary resource root, and the write helpers put raw bytes, PNG images
 * or encoded archives there for the engine to load. The file lookup, archive key and caches belong
 * to the whole process, so SetUp saves the first two before changing them and TearDown puts them
 * back.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureArchive.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/AutoreleasePool.h"
#include "tests/engine/assets/TemporaryDirectory.h"

namespace assets_test {

// A fresh resource root with the process key set; the caches start and end empty, and the
// file lookup is put back as it was.
class AssetFilesFixture : public ::testing::Test {
protected:
    // Serves both as the process key and as the default of writeArchive, so an archive written
    // without naming a key matches the key in force.
    static constexpr engine::TextureArchive::Key kKey{0x5a3c9e17, 0x1b7d42f0, 0xc48e6a2d,
                                                      0x93f05b64};

    void SetUp() override {
        savedRoot_ = files().getResourceRoot();
        savedSearchPaths_ = files().getSearchPaths();
        savedKey_ = engine::TextureArchive::getKey();
        files().setResourceRoot(root_.path());
        files().setSearchPaths({});
        useKey(kKey);
        clearCaches();
    }
    void TearDown() override {
        // Emptied first, so that nothing loaded from this root or with this key reaches the next
        // test.
        clearCaches();
        useKey(savedKey_);
        files().setResourceRoot(savedRoot_);
        files().setSearchPaths(savedSearchPaths_);
    }

    static engine::FileUtils& files() { return engine::FileUtils::getInstance(); }
    static void useKey(const engine::TextureArchive::Key& key) {
        for (int i = 0; i < 4; ++i) {
            engine::TextureArchive::setKeyPart(i, key[static_cast<std::size_t>(i)]);
        }
    }
    static void clearCaches() {
        // Drained before the caches are emptied, so that objects waiting in the pool no longer
        // hold references.
        engine::AutoreleasePool::getInstance().drain();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
    }

    std::string writeBytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
        // Built from iterators, so zero bytes in the data do not cut the contents short.
        return root_.write(relative, std::string(bytes.begin(), bytes.end()));
    }
    std::string writePng(const std::string& relative, const engine::Image& image) {
        return writeBytes(relative, engine::PngCodec::encode(image));
    }
    // Passing another key gives an archive that does not match the process key.
    std::string writeArchive(const std::string& relative, const engine::Image& image,
                             const engine::TextureArchive::Key& key = kKey) {
        return writeBytes(relative, engine::TextureArchive::encode(image, key));
    }

    TemporaryDirectory root_;

private:
    std::string savedRoot_;
    std::vector<std::string> savedSearchPaths_;
    engine::TextureArchive::Key savedKey_{};
};

}  // namespace assets_test
