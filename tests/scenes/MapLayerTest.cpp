/*
 * Checks how the battle's map layer sizes, places and scrolls the level's picture, and how it
 * shares its scroll offset with GameManager. The layer takes the picture's name from the current
 * level info, so each test sets that before creating the layer. Offsets are zero or negative,
 * because a map taller than the 768-point screen is shown by moving its container down.
 */
#include "scenes/MapLayer.h"

#include <gtest/gtest.h>

#include "battle/GameManager.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "tests/ui/BattleUiFixture.h"

namespace {

class MapLayerTest : public BattleUiFixture {
protected:
    // Order matters here: the sheet and the level info must be in place when the layer is created.
    // The layer is also registered with GameManager, which the tests of the shared offset and of
    // leaving rely on.
    MapLayer* showMap(float mapHeight) {
        SheetFixture::load(harness_, "themes/map/map_grass/map_grass_1.plist",
                           {{"map_grass_01.png", {1024, mapHeight}}});
        LevelInfo level;
        level.levelBgimage = "map_grass_01.png";
        GameManager::getInstance()->setCurrLevelInfo(level);
        MapLayer* map = MapLayer::create();
        GameManager::getInstance()->setMapLayer(map);
        scene_->addChild(map);
        return map;
    }
};

TEST_F(MapLayerTest, ATallMapOpensOnItsVerticalMiddle) {
    struct Case {
        float mapHeight;
        float offsetY;
    };
    // The opening offset is half of what the screen lacks: (768 - 1536) / 2 = -384 and (768 -
    // 2016) / 2 = -624. At 768 nothing is left to scroll, and a 500-point map stays at 0 instead
    // of moving up by 134.
    const Case cases[] = {{1536, -384}, {2016, -624}, {768, 0}, {500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapHeight);
        MapLayer* map = showMap(c.mapHeight);
        EXPECT_EQ(map->getScrollViewOffset(), engine::Vec2(0, c.offsetY));
        EXPECT_EQ(GameManager::getInstance()->getMapScrollOffset(), engine::Vec2(0, c.offsetY));
        EXPECT_FLOAT_EQ(map->getLevelMapHeight(), c.mapHeight);
        EXPECT_FLOAT_EQ(map->getScrollView()->getContentSize().height,
                        std::max(c.mapHeight, 768.0f));
        // Each round removes its map, so that the next one is not measured beside an older layer.
        map->removeFromParent();
    }
}

TEST_F(MapLayerTest, ThePictureLiesWithItsBottomEdgeOnTheMapsOrigin) {
    MapLayer* map = showMap(1536);
    engine::Node* container = map->getScrollView()->getContainer();
    ASSERT_EQ(container->getChildrenCount(), 1u);
    const engine::Rect box = container->getChildren()[0]->getBoundingBox();
    EXPECT_EQ(box, engine::Rect(0, 0, 1024, 1536));
}

TEST_F(MapLayerTest, WithoutAPictureTheMapIsAsHighAsTheScreen) {
    LevelInfo level;
    level.levelBgimage = "map_missing.png";
    GameManager::getInstance()->setCurrLevelInfo(level);
    MapLayer* map = MapLayer::create();
    scene_->addChild(map);
    EXPECT_FLOAT_EQ(map->getLevelMapHeight(), 768);
    EXPECT_EQ(map->getScrollViewOffset(), engine::Vec2());
    // With no frame found no sprite is added, and the height falls back to the screen's.
    EXPECT_EQ(map->getScrollView()->getContainer()->getChildrenCount(), 0u);
}

TEST_F(MapLayerTest, SubLayersScrollWithTheMap) {
    MapLayer* map = showMap(1536);
    auto* layer = engine::Layer::create();
    map->addSubLayer(layer);
    EXPECT_EQ(layer->getParent(), map->getScrollView()->getContainer());
    harness_.touchDown({500, 300});
    harness_.touchMove({500, 350});
    harness_.touchMove({500, 400});
    harness_.touchUp({500, 400});
    // The finger rises from 300 to 400, so the map opened at -384 follows by 100 to -284. The
    // sub-layer sits at the container's origin and therefore lands at the same height on the
    // screen.
    EXPECT_FLOAT_EQ(map->getScrollViewOffset().y, -284);
    EXPECT_FLOAT_EQ(layer->convertToWorldSpace({0, 0}).y, -284);
}

TEST_F(MapLayerTest, LeavingUnlinksItFromTheLevelState) {
    MapLayer* map = showMap(1536);
    map->removeFromParent();
    EXPECT_EQ(GameManager::getInstance()->getMapLayer(), nullptr);
    EXPECT_EQ(GameManager::getInstance()->getMapScrollOffset(), engine::Vec2());
}

}  // namespace
