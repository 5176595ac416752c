#include "scenes/GameLoad.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "scenes/BattleSheets.h"
#include "scenes/GameHome.h"
#include "storage/UserDefaultUtil.h"
#include "tests/scenes/BattleSceneFixture.h"

namespace {

constexpr int kLevel = 3;

class GameLoadTest : public BattleSceneFixture {
protected:
    // The base setup runs first, since the code after it relies on the harness and the level data.
    void SetUp() override {
        BattleSceneFixture::SetUp();
        for (const std::string sheet : BattleSheets::kPaths) {
            if (sheet != "themes/home/home_1.plist") {
                // The frame name contains the sheet's path, so no two sheets define the same frame
                // in the shared cache.
                SheetFixture::write(harness_, sheet, {{"frame_of_" + sheet, {10, 10}}});
            }
        }
        for (const char* picture : {"level_bg.png", "logo_loading_en.png"}) {
            engine::Image image;
            // An 8 by 6 image with all its bytes set to 200 is enough: encoded as a real PNG, it
            // gives the sprites a texture to hold.
            image.width = 8;
            image.height = 6;
            image.pixels.assign(image.byteCount(), 200);
            std::vector<uint8_t> png = engine::PngCodec::encode(image);
            harness_.writeResource(picture, std::string(png.begin(), png.end()));
        }
        updateLevel(kLevel, "open_prompt = 0");
        writeMapSheet(kLevel);
        UserDefaultUtil::setCurrPlayPageID(kPageId);
        UserDefaultUtil::setCurrPlayPageCode(kPageCode);
        UserDefaultUtil::setCurrPlayLevelID(kLevel);
        // Brings the count of loaded sheets to zero. The tests expect 0 before the delay ends, and
        // a sheet left in the cache would spoil that.
        engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(
            "themes/home/home_1.plist");
    }

    static int sheetsLoaded() {
        int loaded = 0;
        for (const char* sheet : BattleSheets::kPaths) {
            // Adds a bool, so each loaded sheet counts as 1 and the full set equals kPaths.size().
            loaded += engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(sheet);
        }
        return loaded;
    }

    static engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }
};

TEST_F(GameLoadTest, ShowsItsPicturesThenLoadsTheBattleAndFadesIntoIt) {
    engine::Director::getInstance().replaceScene(GameLoad::createScene());
    harness_.step(1);
    GameLoad* loading = findChild<GameLoad>(running());
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->getChildrenCount(), 2u);
    for (const auto& child : loading->getChildren()) {
        auto* picture = dynamic_cast<engine::Sprite*>(child.get());
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->getTexture(), nullptr);
        EXPECT_EQ(picture->getPosition(), engine::Vec2(512, 384));
    }
    EXPECT_EQ(sheetsLoaded(), 0);

    // Stops 0.05 seconds short of the delay and then moves on by 0.1, which brackets the moment of
    // loading.
    harness_.advance(GameLoad::kLoadDelay - 0.05);
    EXPECT_EQ(sheetsLoaded(), 0);
    harness_.advance(0.1);
    EXPECT_EQ(sheetsLoaded(), static_cast<int>(BattleSheets::kPaths.size()));
    // During the fade the running scene is the transition itself, so the battle has to be looked
    // up in its incoming scene. Afterwards the battle is the running scene.
    auto* fade = dynamic_cast<engine::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), GameLoad::kFadeSeconds);
    EXPECT_NE(findChild<GameHome>(fade->getInScene()), nullptr);

    harness_.advance(GameLoad::kFadeSeconds + 0.05);
    EXPECT_NE(findChild<GameHome>(running()), nullptr);
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    // Both pictures belong to the loading scene alone, and their textures must be gone once it has
    // been replaced.
    EXPECT_EQ(textures.getTextureForKey("level_bg.png"), nullptr);
    EXPECT_EQ(textures.getTextureForKey("logo_loading_en.png"), nullptr);
}

TEST_F(GameLoadTest, TheBattleUnloadsEverySheetTheLoadingSceneLoaded) {
    engine::Director::getInstance().replaceScene(GameLoad::createScene());
    harness_.advance(GameLoad::kLoadDelay + GameLoad::kFadeSeconds + 0.1);
    // Without the battle having run, a count of zero at the end could simply mean that no sheet
    // had been loaded.
    ASSERT_NE(findChild<GameHome>(running()), nullptr);
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    harness_.step(1);
    EXPECT_EQ(sheetsLoaded(), 0);
}

}  // namespace
