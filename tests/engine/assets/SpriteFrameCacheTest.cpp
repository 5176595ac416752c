/*
 * Loads sprite sheets from a temporary folder through SpriteFrameCache and checks the frames, the
 * textures behind them and the log lines. Each test writes a picture or archive and a plist naming
 * it, then loads the plist, which also brings the texture into TextureCache. Both caches and the
 * autorelease pool are shared by the whole process, so the asserted counts hold only when a test
 * starts with them empty. The later tests follow ownership: who keeps a frame or texture alive
 * once its sheet is removed.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "engine/assets/SpriteSheetPlist.h"
#include "engine/core/RefPtr.h"
#include "tests/engine/assets/AssetFilesFixture.h"
#include "tests/engine/assets/LogCapture.h"
#include "tests/engine/assets/PatternImage.h"

namespace engine {
namespace {

using assets_test::LogCapture;
using assets_test::patternImage;

class SpriteFrameCacheTest : public assets_test::AssetFilesFixture {
protected:
    static SpriteFrameCache& frames() { return SpriteFrameCache::getInstance(); }

    // A 32 x 16 sheet of two frames, "<prefix>_a.png" upright and "<prefix>_b.png" rotated.
    void writeSheet(const std::string& plist, const std::string& textureName,
                    const std::string& prefix) {
        SheetDescription sheet;
        sheet.textureFileName = textureName;
        sheet.size = Size(32, 16);
        // The rotated frame's rect gives its upright size, 16 x 20. On the sheet it lies on its
        // side and covers 20 x 16, from x = 10 to 30, which fits the 32 x 16 picture; 20 rows
        // upright would not.
        sheet.frames = {{prefix + "_a.png", Rect(0, 0, 10, 16), false, Vec2(1, -1), Size(12, 18)},
                        {prefix + "_b.png", Rect(10, 0, 16, 20), true, Vec2(), Size(16, 20)}};
        root_.write(plist, SpriteSheetPlist::write(sheet));
    }
};

TEST_F(SpriteFrameCacheTest, SheetArchivedWithTheLaunchKeyLoads) {
    Image picture = patternImage(32, 16);
    writeArchive("themes/home.pvr.ccz", picture);
    writeSheet("themes/home.plist", "home.pvr.ccz", "home");

    // Created after the files are written, so it counts the lines of the load alone.
    LogCapture log;
    frames().addSpriteFramesWithFile("themes/home.plist");
    EXPECT_EQ(log.count(), 0u);

    SpriteFrame* a = frames().getSpriteFrameByName("home_a.png");
    SpriteFrame* b = frames().getSpriteFrameByName("home_b.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getRect(), Rect(0, 0, 10, 16));
    EXPECT_EQ(a->getOffset(), Vec2(1, -1));
    EXPECT_EQ(a->getOriginalSize(), Size(12, 18));
    EXPECT_TRUE(b->isRotated());
    // Width and height are swapped against the 16 x 20 rect in the plist, giving the area really
    // covered on the texture.
    EXPECT_EQ(b->getTextureRect(), Rect(10, 0, 20, 16));
    // Compares pointers: both frames share one texture object.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getTexture()->getImage(), picture);
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("themes/home.plist"));
}

// The archive is intact but locked with a different key. The failure must be reported once, not
// again for each frame, and no frame may be registered without a texture.
TEST_F(SpriteFrameCacheTest, SheetArchivedWithAnotherKeyLogsAndYieldsNoTexture) {
    writeArchive("themes/home.pvr.ccz", patternImage(32, 16), {7, 7, 7, 7});
    writeSheet("themes/home.plist", "home.pvr.ccz", "home");

    LogCapture log;
    frames().addSpriteFramesWithFile("themes/home.plist");
    EXPECT_EQ(log.count(), 1u);
    EXPECT_TRUE(log.contains("home.pvr.ccz"));
    // The plist says "home.pvr.ccz"; the cache key includes the folder of the sheet.
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("themes/home.pvr.ccz"), nullptr);
    EXPECT_EQ(frames().getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, TruncatedArchiveLogsAndYieldsNoTexture) {
    std::vector<uint8_t> archive = TextureArchive::encode(patternImage(32, 16), kKey);
    // Keeps the first two thirds, so the beginning of the file is still intact.
    archive.resize(archive.size() * 2 / 3);
    writeBytes("themes/home.pvr.ccz", archive);
    writeSheet("themes/home.plist", "home.pvr.ccz", "home");

    LogCapture log;
    frames().addSpriteFramesWithFile("themes/home.plist");
    EXPECT_EQ(log.count(), 1u);
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
    EXPECT_EQ(frames().getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, MissingOrDamagedSheetLogsOneLine) {
    root_.write("themes/bad.plist", "<plist><dict>");
    for (const char* plist : {"themes/none.plist", "themes/bad.plist"}) {
        // Made anew for each plist, so the count starts from 0 both times.
        LogCapture log;
        frames().addSpriteFramesWithFile(plist);
        EXPECT_EQ(log.count(), 1u) << plist;
        EXPECT_TRUE(log.contains(plist));
    }
    EXPECT_EQ(frames().getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, MissingFrameIsNullWithOneLogLine) {
    LogCapture log;
    EXPECT_EQ(frames().getSpriteFrameByName("nothing.png"), nullptr);
    EXPECT_EQ(log.count(), 1u);
    EXPECT_TRUE(log.contains("nothing.png"));
    // findSpriteFrame is the quiet lookup: it returns null as well, but the log count stays at 1.
    EXPECT_EQ(frames().findSpriteFrame("nothing.png"), nullptr);
    EXPECT_EQ(log.count(), 1u);
}

TEST_F(SpriteFrameCacheTest, LaterSheetReplacesFramesOfTheSameName) {
    writePng("one.png", patternImage(32, 16));
    writePng("two.png", patternImage(32, 16));
    writeSheet("one.plist", "one.png", "same");
    writeSheet("two.plist", "two.png", "same");
    frames().addSpriteFramesWithFile("one.plist");
    frames().addSpriteFramesWithFile("two.plist");

    SpriteFrame* frame = frames().getSpriteFrameByName("same_a.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture()->getPath(), root_.file("two.png"));

    // Both sheets list "same_a.png", but the frame now in the cache came from two.plist. Removing
    // one.plist must therefore go by the sheet a frame came from, not by its name alone.
    frames().removeSpriteFramesFromFile("one.plist");
    EXPECT_EQ(frames().findSpriteFrame("same_a.png"), frame);
    frames().removeSpriteFramesFromFile("two.plist");
    EXPECT_EQ(frames().findSpriteFrame("same_a.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, HeldFramesOutliveTheirSheetAndTexture) {
    Image picture = patternImage(32, 16);
    writeArchive("themes/home.pvr.ccz", picture);
    writeSheet("themes/home.plist", "home.pvr.ccz", "home");
    frames().addSpriteFramesWithFile("themes/home.plist");
    // The RefPtr keeps the frame alive, and the frame in turn keeps its texture, even after both
    // caches have let go.
    RefPtr<SpriteFrame> held = frames().getSpriteFrameByName("home_a.png");

    frames().removeSpriteFramesFromFile("themes/home.plist");
    // Releases references still waiting in the pool, so that nothing but the held frame can keep
    // the texture alive.
    AutoreleasePool::getInstance().drain();
    TextureCache::getInstance().removeUnusedTextures();
    TextureCache::getInstance().removeAllTextures();

    EXPECT_EQ(frames().findSpriteFrame("home_a.png"), nullptr);
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("themes/home.plist"));
    ASSERT_NE(held->getTexture(), nullptr);
    EXPECT_EQ(held->getTexture()->getImage(), picture);
}

TEST_F(SpriteFrameCacheTest, UnusedSheetTextureIsDroppedAfterItsFramesGo) {
    writePng("themes/s.png", patternImage(32, 16));
    writeSheet("themes/s.plist", "s.png", "s");
    frames().addSpriteFramesWithFile("themes/s.plist");
    // A reference still pending in the pool would make the texture look used and could hide what
    // the two removeUnusedTextures calls show.
    AutoreleasePool::getInstance().drain();

    // The cached frames still refer to the texture, so it has to stay.
    TextureCache::getInstance().removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 1u);
    frames().removeSpriteFramesFromFile("themes/s.plist");
    TextureCache::getInstance().removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
}

// On an 8 x 8 texture the first frame, 10 x 16, is too large and the second starts beyond the edge
// at x = 10. Two frames are skipped, yet one log line is expected.
TEST_F(SpriteFrameCacheTest, FramesOutsideTheirTextureAreSkippedWithALogLine) {
    writePng("small.png", patternImage(8, 8));
    writeSheet("small.plist", "small.png", "small");  // frames reach x = 26
    LogCapture log;
    frames().addSpriteFramesWithFile("small.plist");
    EXPECT_EQ(log.count(), 1u);
    EXPECT_EQ(frames().findSpriteFrame("small_a.png"), nullptr);
    EXPECT_EQ(frames().findSpriteFrame("small_b.png"), nullptr);
}

// Nothing is written under the first search path, so the sheet is found through the second. Its
// texture must then come from the same folder, res/themes.
TEST_F(SpriteFrameCacheTest, TextureIsFoundBesideTheSheetInItsSearchPath) {
    files().addSearchPath("iphonehd");
    files().addSearchPath("res");
    writePng("res/themes/m.png", patternImage(32, 16));
    writeSheet("res/themes/m.plist", "m.png", "m");
    frames().addSpriteFramesWithFile("themes/m.plist");
    SpriteFrame* frame = frames().getSpriteFrameByName("m_a.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture()->getPath(), root_.file("res/themes/m.png"));
}

}  // namespace
}  // namespace engine
