/*
 * Sets up level selection for tests with pictures of known sizes, so that positions and sizes on
 * the cards can be worked out in advance. SetUp writes the sheets and stores which page is
 * current, and openLevelSelection then builds the scene and hands back its GameLevel layer. That
 * order matters: a scene opened after a sheet is rewritten is the one meant to show the new sizes.
 * The static helpers take that layer, or a node from it, and find its sprites, buttons and screen
 * positions, while swipe feeds touches through the harness.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/GameLevel.h"
#include "storage/DBDataAccess.h"
#include "storage/UserDefaultUtil.h"
#include "tests/scenes/BattleSceneFixture.h"
#include "ui/SettingLayer.h"

// Level selection on the shipped database, its sheets replaced by fixtures of the generated
// pictures' sizes: cards 380 x 520 points, stars 60, the lock 64 x 76, the start button 260 x 90.
class LevelSelectionFixture : public BattleSceneFixture {
protected:
    static constexpr float kCardWidth = 380;
    static constexpr float kCardHeight = 520;
    static constexpr float kStarWidth = 60;
    static constexpr float kLockWidth = 64;
    static constexpr float kLockHeight = 76;
    static constexpr float kPanelHeight = 440;
    static constexpr float kSwitchWidth = 50;

    // The base runs first because the writers below need its harness, and writeLevelSheets also
    // queries the level list.
    void SetUp() override {
        BattleSceneFixture::SetUp();
        writeLevelSheets(kPageCode);
        writeSettingSheet(kPanelHeight);
        UserDefaultUtil::setCurrPlayPageID(kPageId);
        UserDefaultUtil::setCurrPlayPageCode(kPageCode);
        // Cleared so that a level stored earlier does not decide which card the scene opens on.
        UserDefaultUtil::setCurrPlayLevelID(0);
    }

    void writeLevelSheets(const std::string& pageCode) {
        SheetFixture::write(harness_, GameLevel::kSheet,
                            {{"level_map_bg.png", {kCardWidth, kCardHeight}},
                             {"level_star_1.png", {kStarWidth, kStarWidth}},
                             {"level_star_2.png", {kStarWidth, kStarWidth}},
                             {"level_star_3.png", {kStarWidth, kStarWidth}},
                             {"level_lock.png", {kLockWidth, kLockHeight}},
                             {"level_header.png", {1024, 100}},
                             {"level_goback.png", {84, 84}},
                             {"level_goback_on.png", {84, 84}},
                             {"level_setting.png", {84, 84}},
                             {"level_setting_on.png", {84, 84}},
                             {"level_gemstone.png", {200, 64}},
                             {"level_gemstone_on.png", {200, 64}},
                             {"level_start_en.png", {260, 90}},
                             {"level_start_on_en.png", {260, 90}},
                             {"level_start_disable_en.png", {260, 90}},
                             {"level_prepage.png", {84, 100}},
                             {"level_nextpage.png", {84, 100}},
                             {"level_nextpage_on.png", {84, 100}}});
        // Every level's small map in the first of the page's sheets.
        std::vector<SheetFixture::Frame> smallMaps;
        // The frame names come from the level rows themselves, so the small maps follow the
        // database when a level of this page is added or renamed.
        for (const LevelInfo& level : DBDataAccess::getInstance()->getLevelList(kPageId)) {
            smallMaps.push_back({level.levelSmallimage, {156, 177}});
        }
        // Numbers run from 1 to kSmallMapSheets inclusive. Sheets from 2 upwards are written
        // without frames, so that a file exists for each number although sheet 1 holds all the
        // pictures.
        for (int number = 1; number <= GameLevel::kSmallMapSheets; ++number) {
            SheetFixture::write(harness_, smallMapSheet(pageCode, number),
                                number == 1 ? smallMaps : std::vector<SheetFixture::Frame>{});
        }
    }

    // The height is a parameter so that a test can write the sheet again with a taller or lower
    // panel than the kPanelHeight of SetUp; it has to do so before the panel is created.
    void writeSettingSheet(float panelHeight) {
        SheetFixture::write(harness_, SettingLayer::sheetPath(),
                            {{"setting_bg.png", {500, panelHeight}},
                             {"setting_switch_on.png", {kSwitchWidth, kSwitchWidth}},
                             {"setting_switch_off.png", {kSwitchWidth, kSwitchWidth}},
                             {"setting_contiue_game.png", {240, 70}},
                             {"setting_contiue_game_on.png", {240, 70}}});
    }

    // Page code "x" and number 2 give "themes/map/small_x/smallmap_x_2.plist". The code appears
    // twice, in the folder and in the file name.
    static std::string smallMapSheet(const std::string& pageCode, int number) {
        return "themes/map/small_" + pageCode + "/smallmap_" + pageCode + "_" +
               std::to_string(number) + ".plist";
    }

    // A fresh visit: whatever ran before has left, and unloaded its sheets, first.
    GameLevel* openLevelSelection() {
        engine::Director::getInstance().replaceScene(engine::Scene::create());
        harness_.step(1);
        engine::Director::getInstance().replaceScene(GameLevel::createScene());
        harness_.step(1);
        // The running scene owns the layer, so the pointer must not be used after another scene
        // has replaced it.
        return findChild<GameLevel>(running());
    }

    static engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }

    // The children of a card that show the named frame.
    static std::vector<engine::Sprite*> spritesShowing(engine::Node* card,
                                                       const std::string& frame) {
        // Frames are compared by address, so a sprite counts only if it shows the very object the
        // cache holds under that name. Only direct children are looked at. A name missing from the
        // cache gives an empty result; without the test of `wanted`, sprites with no frame would
        // match the null.
        std::vector<engine::Sprite*> found;
        engine::SpriteFrame* wanted =
            engine::SpriteFrameCache::getInstance().findSpriteFrame(frame);
        for (const auto& child : card->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && wanted && sprite->getSpriteFrame() == wanted) {
                found.push_back(sprite);
            }
        }
        return found;
    }

    // Cards count from 0, so index 0 is the card of the page's first level.
    static engine::MenuItemSprite* cardButton(GameLevel* level, int index) {
        return findChild<engine::MenuItemSprite>(level->getLevelPageView()->getPage(index));
    }

    // Where the item of a menu is, in screen points.
    static engine::Vec2 centreOf(engine::Node* node) {
        // The middle is taken in the node's own space, whose origin is its lower left corner. For
        // the 260 x 90 start button that is (130, 45), which is then converted through its
        // parents.
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    // A finger drag across the middle of the screen.
    void swipe(float deltaX) {
        const engine::Vec2 start(512, 384);
        constexpr int kMoves = 6;
        harness_.touchDown(start);
        // The finger moves in equal sixths, so that the view sees a drag and not one jump. With
        // deltaX -300 it passes x 462, 412, 362, 312, 262 and 212, and is lifted at 212. Any
        // settling of the pages afterwards is left to the caller's harness steps.
        for (int i = 1; i <= kMoves; ++i) {
            harness_.touchMove(start + engine::Vec2(deltaX * static_cast<float>(i) / kMoves, 0));
        }
        harness_.touchUp(start + engine::Vec2(deltaX, 0));
    }
};
