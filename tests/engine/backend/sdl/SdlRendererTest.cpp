/*
 * Draws small scenes through the SDL renderer of a hidden window and checks single pixels of the
 * picture read back. Most tests build a node tree around solid or four-quarter textures and hand
 * it to the fixture's draw(), which visits the tree as one frame and stores the result in
 * picture_, where pixelAtPoint() samples it in y-up design points. The clip test issues its own
 * quads and so must fill picture_ itself. The last two tests replace backend_ midway, after which
 * renderer_ has to be pointed at the new renderer before anything is drawn.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/sdl/SdlTextureHandle.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/assets/TemporaryDirectory.h"
#include "tests/engine/backend/sdl/WindowRendererFixture.h"

namespace {

using engine::Color4B;

class SdlRendererTest : public WindowRendererFixture {
protected:
    // 4 x 4 pixels: red top left, green top right, blue bottom left, white bottom right, each
    // quarter 2 x 2 so that smoothing leaves the quarters' middles pure.
    static engine::Texture* quartersTexture(bool storedTurnedClockwise = false) {
        // Turned clockwise, the picture's bottom-left quarter is stored top left, and so on.
        const Color4B stored[4] = {
            storedTurnedClockwise ? kBlue : kRed, storedTurnedClockwise ? kRed : kGreen,
            storedTurnedClockwise ? kWhite : kBlue, storedTurnedClockwise ? kGreen : kWhite};
        engine::Image image;
        image.width = 4;
        image.height = 4;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Integer division picks the quarter: pixel (3, 1) gives 0 * 2 + 1 = 1, the
                // top-right colour, and pixel (1, 2) gives 1 * 2 + 0 = 2, the bottom-left one.
                // Rows run from the top.
                const Color4B& c = stored[(y / 2) * 2 + x / 2];
                image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
            }
        }
        return engine::Texture::create(std::move(image));
    }

    // The colours seen at the middles of the four quarters of a 40 x 40 point sprite at (100, 50):
    // top left, top right, bottom left, bottom right.
    std::array<Color4B, 4> quarters() const {
        // The sprite spans x 80 to 120 and y 30 to 70, so each sample lies 10 points from the
        // centre both ways. Design y points up, hence 60 for the top pair.
        return {pixelAtPoint(90, 60), pixelAtPoint(110, 60), pixelAtPoint(90, 40),
                pixelAtPoint(110, 40)};
    }

    // Scaling by 10 makes the 4-pixel picture 40 points wide, the size and place that quarters()
    // samples.
    engine::Sprite* bigSprite(engine::SpriteFrame* frame) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
        sprite->setScale(10);
        sprite->setPosition(100, 50);
        return sprite;
    }
};

TEST_F(SdlRendererTest, ColourLayerLandsYUpAndStretchesOntoTheViewport) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = engine::LayerColor::create({255, 0, 0, 255}, 50, 20);
    // At (10, 10) the layer covers x 10 to 60 and y 10 to 30. The point (35, 80) is the mirror
    // image of (35, 20), so red there would mean that y was not turned over.
    layer->setPosition(10, 10);
    scene->addChild(layer);

    draw(scene);
    EXPECT_TRUE(near(pixelAtPoint(35, 20), kRed)) << show(pixelAtPoint(35, 20));
    EXPECT_TRUE(near(pixelAtPoint(35, 80), kBlack)) << "drawn upside down";
    EXPECT_TRUE(near(pixelAtPoint(65, 20), kBlack));

    // Half the pixels each way: the same design rectangle, half as large.
    renderer_->setViewport({0, 0, 100, 50});
    draw(scene);
    // pixelAtPoint() assumes one pixel a point, so raw pixels are read here. Design point (35, 20)
    // halves to 17 across and 10 up, which is row 50 - 10 = 40. Pixel 40 across stands for design
    // x 80, past the layer's right edge at 60.
    EXPECT_TRUE(near(pixel(17, 40), kRed)) << show(pixel(17, 40));
    EXPECT_TRUE(near(pixel(40, 40), kBlack));
    // The picture read back has the viewport's size, not the window's; pixel() relies on this
    // width as its row length.
    EXPECT_EQ(picture_.width, 100);
    EXPECT_EQ(picture_.height, 50);
}

TEST_F(SdlRendererTest, SpritePicturesFollowTheirTransformAndFlips) {
    struct Case {
        const char* name;
        void (*pose)(engine::Sprite*);
        std::array<Color4B, 4> expected;
    };
    // Expected colours follow the order of quarters(). A clockwise quarter turn brings the
    // bottom-left blue to the top left and the top-left red to the top right. A y skew of 180
    // reverses only the picture's x axis, so it must look like the x flip, just as a negative y
    // scale must look like the y flip.
    const Case cases[] = {
        {"upright", [](engine::Sprite*) {}, {kRed, kGreen, kBlue, kWhite}},
        {"flipped x",
         [](engine::Sprite* s) { s->setFlippedX(true); },
         {kGreen, kRed, kWhite, kBlue}},
        {"flipped y",
         [](engine::Sprite* s) { s->setFlippedY(true); },
         {kBlue, kWhite, kRed, kGreen}},
        {"turned 90 clockwise",
         [](engine::Sprite* s) { s->setRotation(90); },
         {kBlue, kRed, kWhite, kGreen}},
        {"mirrored by a y skew of 180",
         [](engine::Sprite* s) { s->setRotationSkewY(180); },
         {kGreen, kRed, kWhite, kBlue}},
        {"scaled -1 in y",
         [](engine::Sprite* s) { s->setScaleY(-10); },
         {kBlue, kWhite, kRed, kGreen}},
    };
    for (const Case& c : cases) {
        engine::Scene* scene = engine::Scene::create();
        engine::Sprite* sprite =
            bigSprite(engine::SpriteFrame::createWithTexture(quartersTexture()));
        // Posed after bigSprite() has set both scales to 10, so setScaleY(-10) mirrors the picture
        // without changing its size.
        c.pose(sprite);
        scene->addChild(sprite);
        draw(scene);
        auto seen = quarters();
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(near(seen[i], c.expected[i]))
                << c.name << ", quarter " << i << ": " << show(seen[i]);
        }
    }
}

TEST_F(SdlRendererTest, FrameStoredTurnedInItsSheetIsDrawnUpright) {
    engine::Scene* scene = engine::Scene::create();
    // The pixels are stored as blue, red over white, green, and the last argument tells the frame
    // that they are turned. Drawing has to turn them back counterclockwise to give red, green over
    // blue, white.
    auto* frame =
        engine::SpriteFrame::create(quartersTexture(true), engine::Rect(0, 0, 4, 4), true);
    scene->addChild(bigSprite(frame));
    draw(scene);
    auto seen = quarters();
    const std::array<Color4B, 4> upright = {kRed, kGreen, kBlue, kWhite};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(near(seen[i], upright[i])) << "quarter " << i << ": " << show(seen[i]);
    }
}

TEST_F(SdlRendererTest, AnchorPlacesThePictureAroundThePosition) {
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(solidTexture(20, 10, kWhite));
    // With the anchor at its bottom-left corner the picture covers x 50 to 70 and y 50 to 60. The
    // two black samples lie 5 points to the left of it and 5 points below it.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    draw(scene);
    EXPECT_TRUE(near(pixelAtPoint(60, 55), kWhite));
    EXPECT_TRUE(near(pixelAtPoint(45, 55), kBlack));
    EXPECT_TRUE(near(pixelAtPoint(60, 45), kBlack));
}

TEST_F(SdlRendererTest, ColourTintsAndOpacitiesMultiply) {
    engine::Scene* scene = engine::Scene::create();
    auto* parent = engine::Node::create();
    // The parent's opacity has to reach the child: 128/255 twice is about 0.252, and 0.252 * 255
    // is about 64. The check allows 6 instead of the usual 4 to leave room for rounding.
    parent->setOpacity(128);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(solidTexture(40, 40, kWhite));
    sprite->setPosition(100, 50);
    sprite->setColor({255, 0, 0});
    sprite->setOpacity(128);
    parent->addChild(sprite);
    scene->addChild(parent);
    draw(scene);
    // Red at a quarter of full opacity over black.
    EXPECT_TRUE(near(pixelAtPoint(100, 50), {64, 0, 0, 255}, 6)) << show(pixelAtPoint(100, 50));
}

TEST_F(SdlRendererTest, ProgressBarShowsItsPercentageFromTheLeft) {
    engine::Scene* scene = engine::Scene::create();
    auto* bar = engine::ProgressBar::create(
        engine::Sprite::createWithTexture(solidTexture(100, 10, kGreen)));
    // The full bar would span x 50 to 150; at 25 percent only 50 to 75 is filled, so 60 is green
    // and 80 is still background.
    bar->setPosition(100, 50);
    bar->setPercentage(25);
    scene->addChild(bar);
    draw(scene);
    EXPECT_TRUE(near(pixelAtPoint(60, 50), kGreen)) << show(pixelAtPoint(60, 50));
    EXPECT_TRUE(near(pixelAtPoint(80, 50), kBlack)) << show(pixelAtPoint(80, 50));
}

TEST_F(SdlRendererTest, ScrollViewClipsItsContentToItsView) {
    engine::Scene* scene = engine::Scene::create();
    // Placed at (20, 20), the view shows x 20 to 80 and y 20 to 60. Its content is larger both
    // ways, so only the clip keeps blue from going past those edges.
    auto* view = engine::ScrollView::create({60, 40});
    view->setPosition(20, 20);
    view->addChild(engine::LayerColor::create({0, 0, 255, 255}, 200, 100));
    scene->addChild(view);
    draw(scene);
    EXPECT_TRUE(near(pixelAtPoint(50, 40), kBlue));
    EXPECT_TRUE(near(pixelAtPoint(90, 40), kBlack)) << "beyond the view's right edge";
    EXPECT_TRUE(near(pixelAtPoint(50, 70), kBlack)) << "above the view";
}

TEST_F(SdlRendererTest, NestedClipsKeepOnlyTheirOverlapAndUnwind) {
    engine::QuadCommand fill;
    fill.rect = engine::Rect(0, 0, kWidth, kHeight);
    fill.color = kWhite;
    renderer_->beginFrame();
    renderer_->pushClip(engine::Rect(0, 0, 100, 100));
    // The inner clip reaches x 150, beyond the outer one's 100. Only the overlap, x 50 to 100 and
    // y 0 to 50, may turn white; a clip that replaced the outer one would also whiten (125, 25).
    renderer_->pushClip(engine::Rect(50, 0, 100, 50));
    renderer_->drawQuad(fill);
    renderer_->popClip();
    fill.color = kRed;
    // The red band lies above the inner clip's top at 50, so it shows only if the pop restored the
    // outer clip, which still cuts it off at x 100.
    fill.rect = engine::Rect(0, 60, kWidth, 40);
    renderer_->drawQuad(fill);
    renderer_->popClip();
    renderer_->finishFrame();
    // draw() is not used here, so the picture must be fetched by hand before pixelAtPoint() can
    // read it.
    picture_ = renderer_->readPixels();

    EXPECT_TRUE(near(pixelAtPoint(75, 25), kWhite));
    EXPECT_TRUE(near(pixelAtPoint(25, 25), kBlack)) << "outside the inner clip";
    EXPECT_TRUE(near(pixelAtPoint(125, 25), kBlack)) << "outside the outer clip";
    EXPECT_TRUE(near(pixelAtPoint(25, 80), kRed)) << "the outer clip is back";
    EXPECT_TRUE(near(pixelAtPoint(150, 80), kBlack));
}

TEST_F(SdlRendererTest, TextureIsUploadedOnceAndOutlivesItsRenderer) {
    // The reference keeps the texture alive across both backends, up to the handle being dropped
    // at the end.
    engine::RefPtr<engine::Texture> texture(solidTexture(8, 8, kWhite));
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture.get());
    sprite->setPosition(100, 50);
    scene->addChild(sprite);
    draw(scene);
    engine::TextureHandle* first = texture->getHandle();
    ASSERT_NE(first, nullptr);
    draw(scene);
    // An unchanged handle shows that the second frame reused the upload of the first.
    EXPECT_EQ(texture->getHandle(), first);

    // A renderer that comes later uploads its own copy.
    backend_.reset();
    backend_ = engine::SdlBackend::create({"second", kWidth, kHeight, false, true});
    ASSERT_NE(backend_, nullptr);
    // renderer_ is a plain pointer into the backend just destroyed, so it must be set anew before
    // draw() uses it.
    renderer_ = &backend_->getSdlRenderer();
    draw(scene);
    auto* handle = dynamic_cast<engine::SdlTextureHandle*>(texture->getHandle());
    ASSERT_NE(handle, nullptr);
    // Ownership is what counts here: the texture still carried the first renderer's handle when
    // this draw began, and that one must have been replaced.
    EXPECT_TRUE(handle->belongsTo(renderer_));
    EXPECT_TRUE(near(pixelAtPoint(100, 50), kWhite));
    // The backend goes first so that the handle is dropped with its renderer already gone.
    // TearDown() then resets an empty pointer, which does nothing.
    backend_.reset();
    // The texture outlives both windows; dropping its handle now must not touch them.
    texture->setHandle(nullptr);
}

TEST_F(SdlRendererTest, AFilesPictureLeavesMemoryOnceUploadedAndIsReadAgainForTheNextRenderer) {
    assets_test::TemporaryDirectory folder;
    const std::vector<uint8_t> png =
        engine::PngCodec::encode(solidTexture(8, 8, kGreen)->getImage());
    // Built from the iterator range because PNG data contains zero bytes, at which a C string
    // would end. The path also serves as the cache key below.
    const std::string path = folder.write("green.png", std::string(png.begin(), png.end()));
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    engine::RefPtr<engine::Texture> fromFile(cache.addImage(path));
    ASSERT_NE(fromFile, nullptr);
    engine::RefPtr<engine::Texture> madeInMemory(solidTexture(8, 8, kWhite));
    engine::Scene* scene = engine::Scene::create();
    for (engine::Texture* texture : {fromFile.get(), madeInMemory.get()}) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        // Centres at 60 and 140 keep the two 8-point pictures apart, so each can be sampled by
        // itself.
        sprite->setPosition(texture == fromFile.get() ? 60 : 140, 50);
        scene->addChild(sprite);
    }
    draw(scene);
    EXPECT_FALSE(fromFile->hasPixels());
    // Nothing could give these back.
    EXPECT_TRUE(madeInMemory->hasPixels());

    backend_.reset();
    backend_ = engine::SdlBackend::create({"second", kWidth, kHeight, false, true});
    ASSERT_NE(backend_, nullptr);
    renderer_ = &backend_->getSdlRenderer();
    // The file's texture has no pixels left to upload, so green can appear only if the file is
    // read again; white comes from the pixels kept in memory.
    draw(scene);
    EXPECT_TRUE(near(pixelAtPoint(60, 50), kGreen)) << show(pixelAtPoint(60, 50));
    EXPECT_TRUE(near(pixelAtPoint(140, 50), kWhite)) << show(pixelAtPoint(140, 50));
    backend_.reset();
    fromFile->setHandle(nullptr);
    madeInMemory->setHandle(nullptr);
    // The cache is a shared instance that outlasts this test, so the entry is taken out by hand.
    cache.removeTextureForKey(path);
}

}  // namespace
