/*
 * Drives the monster layer by events, as the rest of the battle does, and checks what it changes:
 * monsters' hit points, skill charges, sounds, sprites and flags. Skills start with a UseSkill
 * event and then unfold over time, so the tests advance the clock and look between the stages. A
 * bomb takes two events, arming and then dropping. The other tests cover the reward shown for a
 * kill, the signs at the path entries, the warning at the base and the last-wave banner. Several
 * empty or remove the layer, because its sprites and listeners must cope with that.
 */
#include "battle/MonsterLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "storage/UserDefaultUtil.h"
#include "tests/battle/MonsterTestFixture.h"

namespace {

using engine::Vec2;

class MonsterLayerTest : public MonsterTestFixture {
protected:
    static LevelInfo skillLevel() {
        LevelInfo level = levelWithPath("1,1#1,12#11,12");
        // Milliseconds, so this is three seconds of ice.
        level.iceLockTimer = 3000;
        // The damage is split over four strikes in whole hit points: 10 / 4 gives 2 a strike and 8
        // in all. The range is the distance from the centre to a side, so the square is 200 points
        // wide.
        level.bombHurtHp = 10;
        level.bombHurtRange = 100;
        // Split in the same way, which makes 100 a strike.
        level.bigbombHurtHp = 400;
        return level;
    }

    MonsterBase* standingAt(Vec2 position, int hp = 100) {
        MonsterBase* monster = MonsterBase::create(kind(kSlimeId, 70));
        // The hit points are high by default, so that a monster outlives a bomb and the damage can
        // be read from it.
        monster->setMonsterValue(hp, 10);
        monster->setPosition(position);
        MonsterManager::getInstance()->addMonster(monster);
        return monster;
    }

    static void useSkill(GameEvents::SkillType type, Vec2 point = {}) {
        GameEvents::UseSkill skill{type, point};
        // The payload lives on the stack, so listeners can use it only during this call.
        engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
            GameEvents::UseSkill::kName, &skill);
    }

    // The touch on the map that drops an armed bomb, as the option layer sends it.
    static void dropBomb(Vec2 point) {
        // The flag alone does not set off a bomb: without an earlier ArmBomb event the drop is
        // ignored.
        GameManager::getInstance()->setIsInUseBombAndTouch(true);
        useSkill(GameEvents::SkillType::DropBomb, point);
    }

    static void dispatch(const char* name, void* payload = nullptr) {
        engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(name, payload);
    }

    int effectsPlayed(const std::string& path) {
        int count = 0;
        for (const auto& effect : harness.audio().playedEffects) {
            count += effect.path == path ? 1 : 0;
        }
        return count;
    }

    std::vector<engine::Sprite*> spritesShowing(const std::string& frameName) const {
        std::vector<engine::Sprite*> found;
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance().findSpriteFrame(frameName);
        // Looks at direct children of the layer only, so marks attached to monsters are not found
        // here.
        for (const auto& child : monsterLayer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite->getSpriteFrame() == frame) {
                found.push_back(sprite);
            }
        }
        return found;
    }

    MonsterEventLog log;
};

TEST_F(MonsterLayerTest, IceForThreeSecondsHoldsEveryMonsterThreeAndAHalfSeconds) {
    startBattle(skillLevel());
    UserDefaultUtil::setIceSkillNum(2);
    log.listen(GameEvents::SkillNumChange::kName);
    MonsterBase* walker = spawn(kind(kSlimeId, 140));
    harness.advance(0.1);

    useSkill(GameEvents::SkillType::Ice);

    // The charge for ice is taken at once, while the bombs take theirs when they are over.
    EXPECT_EQ(UserDefaultUtil::getIceSkillNum(), 1);
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_EQ(effectsPlayed("sound/skill_ice.mp3"), 1);
    EXPECT_NE(walker->getChildByTag(MonsterLayer::kIceMarkTag), nullptr);
    harness.advance(0.2);  // the step under way when the ice came is finished
    Vec2 frozenAt = walker->getPosition();
    harness.advance(0.8);
    // A monster that joins while the ice lasts gets no mark, since marks are handed out when the
    // skill starts.
    MonsterBase* late = standingAt({600, 600});
    harness.advance(2.4);
    // 3.4 seconds have passed since the skill began, and the ice is still on; the next 0.12
    // seconds cross the limit of 3.5.
    EXPECT_TRUE(GameManager::getInstance()->getIsInUseIce());
    EXPECT_EQ(walker->getPosition(), frozenAt);
    EXPECT_EQ(late->getChildByTag(MonsterLayer::kIceMarkTag), nullptr);

    harness.advance(0.12);
    EXPECT_FALSE(GameManager::getInstance()->getIsInUseIce());
    EXPECT_EQ(walker->getChildByTag(MonsterLayer::kIceMarkTag), nullptr);
    harness.advance(0.3);
    // The walk resumes by itself, without a new spawn or command.
    EXPECT_NE(walker->getPosition(), frozenAt);
}

TEST_F(MonsterLayerTest, BombStrikesFourTimesAQuarterOfItsDamageInsideItsSquare) {
    startBattle(skillLevel());
    UserDefaultUtil::setBombSkillNum(1);
    // The square runs from (200, 200) to (400, 400); the pictures are 28 points wide.
    MonsterBase* centre = standingAt({300, 300});
    // The picture's left edge is at 414 - 14 = 400, just on the side of the square, and that
    // counts as a hit. At 415 the edge is at 401 and misses.
    MonsterBase* touching = standingAt({414, 300});
    MonsterBase* outside = standingAt({415, 300});
    // The same limit on the diagonal: the upper right corner of this picture is exactly at (200,
    // 200).
    MonsterBase* corner = standingAt({186, 186});

    useSkill(GameEvents::SkillType::ArmBomb);
    EXPECT_TRUE(GameManager::getInstance()->getIsBombBeingAimed());
    dropBomb({300, 300});
    EXPECT_FALSE(GameManager::getInstance()->getIsBombBeingAimed());

    harness.advance(0.25);
    // One strike has landed, worth 2 of the 100 hit points.
    EXPECT_EQ(centre->getMonsterHp(), 98);
    harness.advance(0.6);
    // By 0.85 seconds all four strikes have landed: 100 - 4 * 2 = 92.
    EXPECT_EQ(centre->getMonsterHp(), 92);
    EXPECT_EQ(touching->getMonsterHp(), 92);
    EXPECT_EQ(corner->getMonsterHp(), 92);
    EXPECT_EQ(outside->getMonsterHp(), 100);
    // The strikes are over, but the skill stays in use until the explosion has ended, and the
    // charge is still there.
    EXPECT_TRUE(GameManager::getInstance()->getIsInUseBomb());
    EXPECT_EQ(UserDefaultUtil::getBombSkillNum(), 1);

    harness.advance(1.0);
    EXPECT_FALSE(GameManager::getInstance()->getIsInUseBomb());
    EXPECT_EQ(UserDefaultUtil::getBombSkillNum(), 0);
    EXPECT_EQ(effectsPlayed("sound/skill_bomb.mp3"), 1);
}

TEST_F(MonsterLayerTest, OneChargeIsOneBombEvenIfTheMapIsTouchedAgainWhileItExplodes) {
    startBattle(skillLevel());
    UserDefaultUtil::setBombSkillNum(3);
    MonsterBase* monster = standingAt({300, 300});
    useSkill(GameEvents::SkillType::ArmBomb);
    dropBomb({300, 300});

    harness.advance(0.5);
    // This falls in the middle of the first explosion, so both arming and dropping have to be
    // refused.
    useSkill(GameEvents::SkillType::ArmBomb);
    dropBomb({300, 300});
    harness.advance(2.0);

    // Damage, charges and sound all show a single bomb: 8 hit points lost, 3 charges down to 2,
    // one effect played.
    EXPECT_EQ(monster->getMonsterHp(), 92);
    EXPECT_EQ(UserDefaultUtil::getBombSkillNum(), 2);
    EXPECT_EQ(effectsPlayed("sound/skill_bomb.mp3"), 1);
    EXPECT_FALSE(GameManager::getInstance()->getIsInUseBomb());
}

TEST_F(MonsterLayerTest, ADropWithoutAnArmedBombDoesNothing) {
    startBattle(skillLevel());
    MonsterBase* monster = standingAt({300, 300});

    // The touch flag is raised here, but no bomb was armed before.
    dropBomb({300, 300});
    harness.advance(2.0);

    EXPECT_EQ(monster->getMonsterHp(), 100);
    EXPECT_EQ(effectsPlayed("sound/skill_bomb.mp3"), 0);
}

TEST_F(MonsterLayerTest, AnEmptiedLayerTakesANewBombAtOnce) {
    startBattle(skillLevel());
    useSkill(GameEvents::SkillType::ArmBomb);
    dropBomb({300, 300});
    harness.advance(0.5);

    // A revive empties the layer in the middle of the explosion and clears the skill flags.
    monsterLayer->removeAllChildren();
    // The explosion was cut off before it could clear its own flags, so they are reset by hand as
    // a revive does it.
    GameManager::getInstance()->setIsInUseBomb(false);
    GameManager::getInstance()->setIsInUseBombAndTouch(false);
    MonsterBase* monster = standingAt({300, 300});
    useSkill(GameEvents::SkillType::ArmBomb);
    dropBomb({300, 300});
    harness.advance(2.0);

    // Exactly the 8 points of one bomb: the new one is accepted, and the strikes left over from
    // the old one do not reach the monster.
    EXPECT_EQ(monster->getMonsterHp(), 92);
}

TEST_F(MonsterLayerTest, BigBombHitsEveryMonsterListedAtEachOfItsFourStrikes) {
    startBattle(skillLevel());
    UserDefaultUtil::setBigBombSkillNum(1);
    MonsterBase* early = standingAt({100, 100}, 1000);
    // Held, because the monster dies during the skill and leaves the list before it is checked.
    engine::RefPtr<MonsterBase> dying(standingAt({900, 900}, 150));

    useSkill(GameEvents::SkillType::BigBomb);
    EXPECT_TRUE(GameManager::getInstance()->getIsInUseBigBomb());
    harness.advance(1.0);
    // Joins after the first strike and is hit by the other three, so the targets are looked up
    // again at each strike.
    MonsterBase* late = standingAt({500, 700}, 1000);
    harness.advance(1.9);

    // Four strikes of 100 leave 600, three leave 700. The monster with 150 hit points falls to the
    // second strike.
    EXPECT_EQ(early->getMonsterHp(), 600);
    EXPECT_EQ(late->getMonsterHp(), 700);
    EXPECT_TRUE(dying->getIsDead());
    // 2.9 seconds after the start the skill is still on and its charge not yet taken; both change
    // within the next 0.15 seconds.
    EXPECT_TRUE(GameManager::getInstance()->getIsInUseBigBomb());
    EXPECT_EQ(UserDefaultUtil::getBigBombSkillNum(), 1);

    harness.advance(0.15);
    EXPECT_FALSE(GameManager::getInstance()->getIsInUseBigBomb());
    EXPECT_EQ(UserDefaultUtil::getBigBombSkillNum(), 0);
}

TEST_F(MonsterLayerTest, KillPaysItsRewardAndShowsItRisingThenFading) {
    startBattle(skillLevel());
    log.listen(GameEvents::MoneyChange::kName);

    GameEvents::MonsterDead dead{{200, 300}, 25};
    dispatch(GameEvents::MonsterDead::kName, &dead);

    ASSERT_EQ(log.events.size(), 1u);
    // The layer turns the reported death into money; the reward passes through unchanged.
    EXPECT_EQ(log.events[0].values, std::vector<float>{25});
    std::vector<engine::Sprite*> golds = spritesShowing("home_getgold.png");
    ASSERT_EQ(golds.size(), 1u);
    // Keeps the sprite readable after the layer has removed it.
    engine::RefPtr<engine::Sprite> gold(golds[0]);
    ASSERT_EQ(gold->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::Label*>(gold->getChildren()[0].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "25");
    EXPECT_EQ(label->getPosition(), Vec2(12, 9));
    const engine::TextStyle& style = label->getStyle();
    EXPECT_EQ(style.fontFile, "fonts/simhei.ttf");
    EXPECT_EQ(style.fontSize, 20);
    EXPECT_EQ(style.alignment, engine::TextAlignment::Center);
    EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
    EXPECT_TRUE(style.outline);
    EXPECT_EQ(style.outlineColor, (engine::Color4B{90, 61, 29, 255}));
    EXPECT_EQ(style.outlineSize, 1);

    harness.advance(0.6);
    // The sprite has risen 42 points, half a cell, from the place of the kill.
    EXPECT_EQ(gold->getPosition(), Vec2(200, 342));
    harness.advance(0.4);
    // After one second it is still on the layer, fading, and by 1.42 seconds it is gone.
    EXPECT_EQ(gold->getParent(), monsterLayer);
    harness.advance(0.42);
    EXPECT_EQ(gold->getParent(), nullptr);
}

TEST_F(MonsterLayerTest, PathEntrySignsPointAlongTheFirstStepOfEachPath) {
    struct Case {
        std::string path;
        std::string frame;
        Vec2 offset;
    };
    const std::vector<Case> cases = {
        {"1,1#1,2#1,5", "home_monster_leftsign.png", {16.8f, -8.4f}},
        {"1,3#1,2#1,1", "home_monster_rightsign.png", {-16.8f, -8.4f}},
        {"1,1#2,1#5,1", "home_monster_topsign.png", {0, -16.8f}},
        {"3,1#2,1#1,1", "home_monster_bottomsign.png", {0, 16.8f}},
        {"2,2#2,2#2,5", "home_monster_leftsign.png", {0, 0}},
    };
    // Rows count downwards, so a path from row 1 to row 2 moves the sign towards smaller y. The
    // shift is 16.8 points, a fifth of a cell, along the first step, and sideways paths also lower
    // the sign by 8.4. When the first two points coincide there is no direction, and the left sign
    // stays on the entry itself.
    for (const Case& c : cases) {
        // A new battle gives a fresh layer, so signs from the case before are not counted.
        startBattle(levelWithPath(c.path));
        monsterLayer->showMonsterPathEntry(2, 1);
        std::vector<engine::Sprite*> signs = spritesShowing(c.frame);
        ASSERT_EQ(signs.size(), 1u) << c.path;
        Vec2 entry = GameManager::getInstance()->getMonsterPath1EntryVec();
        EXPECT_EQ(signs[0]->getPosition(), entry + c.offset) << c.path;
    }
}

TEST_F(MonsterLayerTest, TheFirstWaveSignsPulseSixTimesAndLaterOnesOnce) {
    LevelMonster first;
    first.id = 1;
    first.batchNum = 1;
    first.monsterPath = 1;
    first.monster2Path = 2;
    // The wave uses both paths, and both run to the right at first, so the layer starts with two
    // left signs.
    startBattle(levelWithPath("1,1#1,2#1,5", "5,1#5,2#5,5"), 1000, {first});
    EXPECT_EQ(spritesShowing("home_monster_leftsign.png").size(), 2u);

    // Wave 2 with path type 2 adds one sign, for the second path alone.
    GameEvents::PathEntry later{2, 2};
    dispatch(GameEvents::PathEntry::kName, &later);
    EXPECT_EQ(spritesShowing("home_monster_leftsign.png").size(), 3u);
    harness.advance(1.2);
    EXPECT_EQ(spritesShowing("home_monster_leftsign.png").size(), 3u);
    // The later sign ends between 1.2 and 1.5 seconds, while the two of the first wave go on until
    // between 6.1 and 6.5.
    harness.advance(0.3);
    EXPECT_EQ(spritesShowing("home_monster_leftsign.png").size(), 2u);
    harness.advance(4.6);
    EXPECT_EQ(spritesShowing("home_monster_leftsign.png").size(), 2u);
    harness.advance(0.4);
    EXPECT_TRUE(spritesShowing("home_monster_leftsign.png").empty());
}

TEST_F(MonsterLayerTest, AMonsterThroughFlashesTheWarningAtTheBaseWithItsSound) {
    // The path has four pieces because shorter ones have no warning point; here it is 1,5.
    startBattle(levelWithPath("1,1#1,2#1,5#1,6"));
    engine::Sprite* warning = monsterLayer->getWaringSprite();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->getPosition(), GameManager::getInstance()->getMonsterPathWarningVec());
    auto& cache = engine::SpriteFrameCache::getInstance();

    dispatch(GameEvents::MonsterPass::kName);

    EXPECT_EQ(effectsPlayed("sound/monster/monster_pass.mp3"), 1);
    // The second picture shows at 0.15 seconds, and by 0.35 the sprite is back on the first.
    harness.advance(0.15);
    EXPECT_EQ(warning->getSpriteFrame(), cache.findSpriteFrame("home_warning_2.png"));
    harness.advance(0.2);
    EXPECT_EQ(warning->getSpriteFrame(), cache.findSpriteFrame("home_warning_1.png"));
}

TEST_F(MonsterLayerTest, TheWarningIsMadeAgainAfterTheLayerWasEmptied) {
    startBattle(levelWithPath("1,1#1,2#1,5#1,6"));
    // Emptying the layer also has to clear its pointer to the warning sprite, or the next event
    // would use a sprite that is gone.
    monsterLayer->removeAllChildren();
    EXPECT_EQ(monsterLayer->getWaringSprite(), nullptr);
    dispatch(GameEvents::MonsterPass::kName);  // nothing to flash, nothing breaks

    monsterLayer->createWaringSprite();
    // The second call finds the sprite already there and must not add another.
    monsterLayer->createWaringSprite();

    EXPECT_EQ(spritesShowing("home_warning_1.png").size(), 1u);
}

TEST_F(MonsterLayerTest, TheLastWaveBannerShowsInTheMiddleOfTheScreenThenGoes) {
    startBattle(skillLevel());
    // The layer may already have children, such as path signs, so the banner is counted against
    // this number.
    size_t before = monsterLayer->getChildrenCount();

    dispatch(GameEvents::MonsterLastWave::kName);

    EXPECT_EQ(effectsPlayed("sound/lastwave.mp3"), 1);
    ASSERT_EQ(monsterLayer->getChildrenCount(), before + 1);
    engine::Node* banner = monsterLayer->getChildren().back().get();
    // The middle of a screen of 1024 x 768, not of the map, which has a height of its own.
    EXPECT_EQ(banner->getPosition(), Vec2(512, 384));
    harness.advance(1.9);
    EXPECT_EQ(monsterLayer->getChildrenCount(), before + 1);
    // The banner removes itself between 1.9 and 2.05 seconds after the event.
    harness.advance(0.15);
    EXPECT_EQ(monsterLayer->getChildrenCount(), before);
}

TEST_F(MonsterLayerTest, ALayerThatLeavesStopsListeningAndUnlinksItself) {
    startBattle(skillLevel());
    log.listen(GameEvents::MonsterDead::kName);
    log.listen(GameEvents::MoneyChange::kName);

    monsterLayer->removeFromParent();
    GameEvents::MonsterDead dead{{200, 300}, 25};
    dispatch(GameEvents::MonsterDead::kName, &dead);

    // The manager's pointer has to be cleared, since it would otherwise outlive the layer.
    EXPECT_EQ(MonsterManager::getInstance()->getMonsterLayer(), nullptr);
    // The log still hears the death itself. Had the layer kept listening, a MoneyChange would have
    // followed as a second event.
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].name, GameEvents::MonsterDead::kName);
}

}  // namespace
