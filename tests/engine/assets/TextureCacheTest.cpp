/*
 * Checks how TextureCache finds, decodes, shares and drops textures. Pictures are written to disk
 * as PNGs or archives, loaded with addImage, and compared with the source image or identified by
 * their size. Most of the tests load with immediate decoding; a derived fixture switches the cache
 * to deferred decoding, where addImage reads the size and the pixels follow on first use. The
 * cache is a process-wide singleton, and the exact texture counts checked here require it to be
 * empty when a test starts.
 */
#include "engine/assets/TextureCache.h"

#include <gtest/gtest.h>

#include "engine/assets/PngCodec.h"
#include "engine/core/RefPtr.h"
#include "tests/engine/assets/AssetFilesFixture.h"
#include "tests/engine/assets/LogCapture.h"
#include "tests/engine/assets/PatternImage.h"

namespace engine {
namespace {

using assets_test::LogCapture;
using assets_test::patternImage;

class TextureCacheTest : public assets_test::AssetFilesFixture {
protected:
    static TextureCache& cache() { return TextureCache::getInstance(); }
};

TEST_F(TextureCacheTest, ReadsPngsAndArchivesOncePerFullPath) {
    Image picture = patternImage(6, 3);
    writePng("themes/a.png", picture);
    writeArchive("themes/b.pvr.ccz", picture);

    Texture* png = cache().addImage("themes/a.png");
    Texture* archive = cache().addImage("themes/b.pvr.ccz");
    ASSERT_NE(png, nullptr);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(png->getPixelsWide(), 6);
    EXPECT_EQ(png->getPixelsHigh(), 3);
    EXPECT_EQ(png->getImage(), picture);
    EXPECT_EQ(archive->getImage(), picture);

    // The short name and the full path must both lead to the texture already loaded. A cache keyed
    // by the name as given would hold a third entry, and the count would not be 2.
    EXPECT_EQ(cache().addImage("themes/a.png"), png);
    EXPECT_EQ(cache().addImage(root_.file("themes/a.png")), png);
    EXPECT_EQ(cache().getTextureForKey("themes/a.png"), png);
    EXPECT_EQ(cache().getTextureCount(), 2u);
}

TEST_F(TextureCacheTest, TheSearchPathDecidesWhichFileIsRead) {
    // The two files differ in size so that the width tells which was read: 4 means "iphonehd", the
    // path added first.
    files().addSearchPath("iphonehd");
    files().addSearchPath("res");
    writePng("res/themes/a.png", patternImage(2, 2));
    writePng("iphonehd/themes/a.png", patternImage(4, 4));
    Texture* texture = cache().addImage("themes/a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
}

// A row without contents stands for a missing file: the test then writes nothing at `path`.
struct BadFile {
    const char* name;
    const char* path;
    std::string contents;
};

class TextureCacheBadFileTest : public TextureCacheTest,
                                public ::testing::WithParamInterface<BadFile> {};

TEST_P(TextureCacheBadFileTest, LogsOneLineAndGivesNull) {
    const BadFile& bad = GetParam();
    if (!bad.contents.empty()) {
        root_.write(bad.path, bad.contents);
    }
    LogCapture log;
    EXPECT_EQ(cache().addImage(bad.path), nullptr);
    EXPECT_EQ(log.count(), 1u);
    // A failed load must leave no entry behind, or a later request would be answered from it.
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

// The rows fail at different points: no file at all, contents that do not match the .png or
// .pvr.ccz ending, and an ending that is neither of the two.
INSTANTIATE_TEST_SUITE_P(Files, TextureCacheBadFileTest,
                         ::testing::Values(BadFile{"missing", "themes/none.png", ""},
                                           BadFile{"notPng", "themes/x.png", "GIF89a"},
                                           BadFile{"notArchive", "themes/x.pvr.ccz", "HWTB...."},
                                           BadFile{"otherKind", "themes/x.jpg", "\xff\xd8\xff"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TextureCacheTest, WrongKeyOrTruncatedArchiveGivesNoTexture) {
    Image picture = patternImage(8, 8);
    // Encoded with a key of its own, while the archive below uses kKey and merely loses its last 5
    // bytes. Both have to fail without leaving an entry.
    writeArchive("wrongKey.pvr.ccz", picture, {1, 2, 3, 4});
    std::vector<uint8_t> archive = TextureArchive::encode(picture, kKey);
    archive.resize(archive.size() - 5);
    writeBytes("truncated.pvr.ccz", archive);

    for (const char* path : {"wrongKey.pvr.ccz", "truncated.pvr.ccz"}) {
        LogCapture log;
        EXPECT_EQ(cache().addImage(path), nullptr) << path;
        ASSERT_EQ(log.count(), 1u) << path;
        EXPECT_NE(log.lines()[0].find(path), std::string::npos);
    }
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemovesOnlyTexturesNobodyElseHolds) {
    writePng("held.png", patternImage(2, 2));
    writePng("loose.png", patternImage(2, 2));
    // addImage returns a plain pointer that holds no reference. The RefPtr adds one beside the
    // cache's own, which is what keeps this texture through removeUnusedTextures while "loose.png"
    // goes.
    RefPtr<Texture> held = cache().addImage("held.png");
    cache().addImage("loose.png");

    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureForKey("held.png"), held.get());
    EXPECT_EQ(cache().getTextureForKey("loose.png"), nullptr);

    // Removal by pointer applies even to a texture in use, but gives up just the cache's
    // reference; the holder's keeps the object valid.
    cache().removeTexture(held.get());
    EXPECT_EQ(cache().getTextureCount(), 0u);
    EXPECT_EQ(held->getPixelsWide(), 2);  // still alive through the holder
}

TEST_F(TextureCacheTest, ATextureInUseWhenUnusedOnesAreRemovedGoesOnceItsLastUserLetsGo) {
    writePng("shown.png", patternImage(2, 2));
    writePng("later.png", patternImage(2, 2));
    RefPtr<Texture> shown = cache().addImage("shown.png");

    // Besides dropping what is unused, this call notes the textures still in use, and
    // removeReleasedTextures later drops those that have been let go. "shown.png" is still held,
    // so it survives both calls here.
    cache().removeUnusedTextures();
    cache().removeReleasedTextures();
    EXPECT_EQ(cache().getTextureForKey("shown.png"), shown.get());

    // Read after the removal was asked: cached as ever, used or not.
    cache().addImage("later.png");
    shown = nullptr;
    cache().removeReleasedTextures();
    EXPECT_EQ(cache().getTextureForKey("shown.png"), nullptr);
    EXPECT_NE(cache().getTextureForKey("later.png"), nullptr);
    EXPECT_EQ(cache().getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, AFileChangedAfterRemovalIsReadAgain) {
    std::string path = writePng("t.png", patternImage(2, 2));
    cache().addImage("t.png");
    // The texture was loaded by its short name but is removed by the full path that writePng
    // returned, the key it is stored under. Without this step addImage would return the old 2 by 2
    // texture.
    cache().removeTextureForKey(path);
    writePng("t.png", patternImage(3, 3));
    Texture* texture = cache().addImage("t.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 3);
}

class DeferredTextureCacheTest : public TextureCacheTest {
protected:
    void SetUp() override {
        TextureCacheTest::SetUp();
        cache().setDecodingDeferred(true);
    }
    void TearDown() override {
        // The setting lives in the shared cache, so it is switched back for the tests that expect
        // immediate decoding. The base class is torn down last, mirroring SetUp.
        cache().setDecodingDeferred(false);
        TextureCacheTest::TearDown();
    }
};

TEST_F(DeferredTextureCacheTest, KnowsTheSizeAtOnceAndDecodesOnTheFirstPixelRead) {
    const Image picture = patternImage(6, 3);
    writePng("themes/a.png", picture);
    writeArchive("themes/b.pvr.ccz", picture);
    for (const char* path : {"themes/a.png", "themes/b.pvr.ccz"}) {
        SCOPED_TRACE(path);
        Texture* texture = cache().addImage(path);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), 6);
        EXPECT_EQ(texture->getPixelsHigh(), 3);
        // Asking for the width and height must not trigger decoding; the getPixels call below is
        // what does.
        EXPECT_FALSE(texture->hasPixels());
        EXPECT_EQ(texture->getPixels(), picture.pixels);
        EXPECT_TRUE(texture->hasPixels());
        EXPECT_EQ(texture->getImage(), picture);
    }
}

TEST_F(DeferredTextureCacheTest, ADamagedPictureIsReportedAtItsFirstUse) {
    const Image picture = patternImage(8, 8);
    writeArchive("wrongKey.pvr.ccz", picture, {1, 2, 3, 4});
    std::vector<uint8_t> png = PngCodec::encode(picture);
    // The cut takes the 12-byte end chunk of the PNG and 8 bytes before it. The header at the
    // front stays whole, so the size can still be read and the damage shows only on decoding.
    png.resize(png.size() - 20);
    writeBytes("cut.png", png);
    for (const char* path : {"wrongKey.pvr.ccz", "cut.png"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        Texture* texture = cache().addImage(path);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(log.count(), 0u);
        // A failed decode gives zero bytes in the full size the header promised, so a caller can
        // index the pixels as usual.
        EXPECT_EQ(texture->getPixels(), std::vector<uint8_t>(picture.byteCount(), 0));
        ASSERT_EQ(log.count(), 1u);
        EXPECT_NE(log.lines()[0].find(path), std::string::npos);
        // A second read must not decode and complain again, so the count stays at 1.
        texture->getPixels();
        EXPECT_EQ(log.count(), 1u);
    }
}

TEST_F(DeferredTextureCacheTest, ADamagedHeaderIsReportedAtOnce) {
    std::vector<uint8_t> png = PngCodec::encode(patternImage(4, 4));
    // A PNG has 8 signature bytes, then the chunk's length and type, 4 bytes each, so the width
    // fills bytes 16 to 19, highest first. Flipping byte 18 turns 4 into 0xff04, or 65284, and the
    // checksum no longer matches. That can be noticed without decoding any pixels.
    png[18] ^= 0xff;  // the width, under the header chunk's checksum
    writeBytes("header.png", png);
    root_.write("x.pvr.ccz", "HWTB....");
    for (const char* path : {"header.png", "x.pvr.ccz"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(cache().addImage(path), nullptr);
        ASSERT_EQ(log.count(), 1u);
        EXPECT_NE(log.lines()[0].find(path), std::string::npos);
    }
}

// Reports its own destruction by setting a flag owned by the test. It keeps a reference, so the
// flag must outlive the handle.
class MarkingHandle : public TextureHandle {
public:
    explicit MarkingHandle(bool& destroyed) : destroyed_(destroyed) {}
    ~MarkingHandle() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

TEST_F(TextureCacheTest, BackendHandleLivesAsLongAsItsTexture) {
    writePng("t.png", patternImage(2, 2));
    bool destroyed = false;
    // The texture takes ownership of the handle, and only the cache holds the texture. Removing
    // unused textures therefore destroys the texture and the handle with it, which sets the flag.
    cache().addImage("t.png")->setHandle(std::make_unique<MarkingHandle>(destroyed));
    EXPECT_NE(cache().getTextureForKey("t.png")->getHandle(), nullptr);
    cache().removeUnusedTextures();
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace engine
