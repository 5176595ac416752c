/*
 * Checks how a MonsterMove takes a monster along its level path: the pace of its steps, the order
 * of its turns, the effect of stops, slows and ice, and what arrival does. A test lays out a level
 * with startBattle, sets a monster walking with spawn, or with prepared and walk when a state must
 * be on it first, and then drives the virtual clock. Results are read from the monster's position
 * and state and from a MonsterEventLog. On these maps a cell is 84 points, six steps of 14, and
 * cell (1, 1) lies at x 50, 39 points below the top.
 */
#include "battle/MonsterMove.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "tests/battle/MonsterTestFixture.h"

namespace {

using engine::Vec2;

class MonsterMoveTest : public MonsterTestFixture {
protected:
    // Frame numbers (from now) at which the monster stands exactly on the end of a step.
    std::vector<int> stepEndFrames(MonsterBase* monster, int frames) {
        std::vector<int> ends;
        Vec2 last = monster->getPosition();
        for (int frame = 1; frame <= frames; ++frame) {
            harness.step();
            Vec2 now = monster->getPosition();
            // The distance is taken from the last step end, not from the last frame, because last
            // moves only when a step end is seen. If a frame jumped over a step end, later
            // distances would not match either, the list would stop growing, and the size check in
            // expectGapsNear would report it.
            if (now != last && isStepEnd(now - last)) {
                ends.push_back(frame);
                last = now;
            }
        }
        return ends;
    }

    static bool isStepEnd(Vec2 delta) {
        // Exact equality is intended: a step must land on its end point, with no rounding left
        // over. Adding both axes is enough because a step runs along one axis.
        return std::fabs(delta.x) + std::fabs(delta.y) == MonsterBase::kStepLength;
    }

    static std::vector<int> gaps(const std::vector<int>& frames) {
        std::vector<int> result;
        // Starting from 0 makes the first gap the time from the start of counting to the first
        // step end, so frames {12, 36, 60} give {12, 24, 24}.
        int previous = 0;
        for (int frame : frames) {
            result.push_back(frame - previous);
            previous = frame;
        }
        return result;
    }

    // Created with a state already on it, then walked as the spawner does.
    MonsterBase* prepared(int speed) {
        // The monster is neither listed nor walking yet, so stops and slows set now are in place
        // before startMove plans the first step.
        MonsterBase* monster = MonsterBase::create(kind(kSlimeId, speed));
        monster->setPathEntry(1);
        monster->setMonsterValue(100, 10);
        return monster;
    }

    void walk(MonsterBase* monster) {
        MonsterMove* mover = MonsterMove::create();
        walkers->addChild(mover);
        // The monster is listed before startMove because a walk can end inside that call, and its
        // arrival takes the monster off the list.
        MonsterManager::getInstance()->addMonster(monster);
        mover->startMove(monster);
    }

    // A step chained from the end of the one before may start one frame late.
    static void expectGapsNear(const std::vector<int>& actual, const std::vector<int>& expected) {
        // A fatal assertion leaves only this helper, not the calling test; here it keeps the loop
        // from reading past the end of actual. Additional measured gaps are ignored.
        ASSERT_GE(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(actual[i], expected[i], 1) << "step " << i;
        }
    }
};

TEST_F(MonsterMoveTest, ASpeed70MonsterTakesATwoTenthsStepAndSixStepsACell) {
    startBattle(levelWithPath("1,1#1,3#2,3"));
    MonsterBase* monster = spawn(kind(kSlimeId, 70));
    EXPECT_EQ(monster->getPosition(), Vec2(50, 961));

    std::vector<int> ends = stepEndFrames(monster, 80);

    // 14 points at speed 70 take 0.2 s, which is 12 frames. The first step follows no other and
    // must be exact, while six steps that may each be a frame late give 72 with a tolerance of 6.
    expectGapsNear(gaps(ends), {12, 12, 12, 12, 12, 12});
    EXPECT_EQ(ends.front(), 12);
    EXPECT_NEAR(ends[5], 72, 6);
    EXPECT_EQ(monster->getMoveDirection(), 0);
}

// Speeds whose 14-point step is not a whole number of 1/60 s frames.
class MonsterPaceTest : public MonsterMoveTest, public ::testing::WithParamInterface<int> {};

// Guards against rounding that adds up. At speed 45 a step lasts 18.67 frames; rounding each one
// up to 19 would make the 66 steps 22 frames late, yet the whole walk is allowed only one frame.
TEST_P(MonsterPaceTest, AWholeWalkTakesItsStepsTimeToWithinOneFrame) {
    const int speed = GetParam();
    // Eleven cells to the right, six steps a cell, and through at the path's last point.
    startBattle(levelWithPath("1,1#1,12"));
    MonsterEventLog log;
    log.listen(GameEvents::LifeChange::kName);
    const double start = now();
    MonsterBase* monster = spawn(kind(kSlimeId, speed));
    // Arrival removes the monster from its layer and from the list, so this reference keeps it
    // alive for the position check at the end.
    engine::RefPtr<MonsterBase> watched(monster);

    constexpr int kSteps = 11 * 6;
    const double walkSeconds = kSteps * MonsterBase::kStepLength / speed;
    harness.advance(walkSeconds + 0.5);

    // The loss of life marks the moment of arrival, so its time is compared instead of counting
    // frames.
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_NEAR(log.events[0].time - start, walkSeconds, 1.0 / 60);
    EXPECT_EQ(monster->getPosition(), Vec2(50 + kSteps * MonsterBase::kStepLength, 961));
}

INSTANTIATE_TEST_SUITE_P(Speeds, MonsterPaceTest, ::testing::Values(45, 55, 80, 90, 100));

TEST_F(MonsterMoveTest, ASlowOfOneSecondAtHalfSpeedLastsStepsOfTwoFourAndFourTenths) {
    startBattle(levelWithPath("1,1#1,8#2,8"));
    MonsterBase* monster = prepared(70);
    monster->setSlowSpeedPre(0.5f);
    monster->setSlowDuration(1.0f);
    walk(monster);

    // The first step still takes its normal 12 frames although the slow is already running, and
    // the next two take 24 each. Together they make 60 frames, the full second of the slow, after
    // which steps return to 12.
    expectGapsNear(gaps(stepEndFrames(monster, 120)), {12, 24, 24, 12, 12});
    EXPECT_EQ(monster->getMoveSpeed(), 70);
    EXPECT_FLOAT_EQ(monster->getSlowDuration(), 0);
}

TEST_F(MonsterMoveTest, WalksHorizontallyFirstThenVertically) {
    // On a map 539 points high, cell (1, 1) is at (50, 500) and cell (2, 3) at (218, 416).
    startBattle(levelWithPath("1,1#2,3"), 539);
    MonsterBase* monster = spawn(kind(kSlimeId, 140));
    engine::RefPtr<MonsterBase> watched(monster);  // it leaves the map at the path's end
    ASSERT_EQ(monster->getPosition(), Vec2(50, 500));

    std::vector<Vec2> visited;
    Vec2 last = monster->getPosition();
    // At speed 140 a step takes 6 frames, so 18 steps need about 108. The limit of 200 ends the
    // loop if the monster stops early.
    for (int frame = 0; frame < 200 && visited.size() < 18; ++frame) {
        harness.step();
        Vec2 now = monster->getPosition();
        if (now != last && isStepEnd(now - last)) {
            visited.push_back(now - last);
            last = now;
        }
    }

    ASSERT_EQ(visited.size(), 18u);
    // Two cells to the right are 12 steps and one cell down is 6. Going down lowers y, since the
    // map's origin is at the bottom.
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(visited[i], Vec2(14, 0)) << i;
    }
    for (size_t i = 12; i < 18; ++i) {
        EXPECT_EQ(visited[i], Vec2(0, -14)) << i;
    }
    EXPECT_EQ(monster->getPosition(), Vec2(218, 416));
}

TEST_F(MonsterMoveTest, IceHoldsEveryMonsterAndItsStopsAndSlowsInPlace) {
    startBattle(levelWithPath("1,1#1,8#2,8"));
    GameManager::getInstance()->setIsInUseIce(true);
    MonsterBase* monster = prepared(70);
    monster->setStopDuration(0.5f);
    monster->setSlowSpeedPre(0.5f);
    monster->setSlowDuration(1.0f);
    walk(monster);

    // Two seconds are longer than the stop and the slow, so unchanged durations show that ice
    // freezes their countdown as well as the movement.
    harness.advance(2.0);
    EXPECT_EQ(monster->getPosition(), Vec2(50, 961));
    EXPECT_FLOAT_EQ(monster->getStopDuration(), 0.5f);
    EXPECT_FLOAT_EQ(monster->getSlowDuration(), 1.0f);

    GameManager::getInstance()->setIsInUseIce(false);
    harness.advance(2.0);
    EXPECT_GT(monster->getPositionX(), 50);
}

TEST_F(MonsterMoveTest, AStopWaitsOutItsTimeStepByStep) {
    startBattle(levelWithPath("1,1#1,8#2,8"));
    MonsterBase* monster = prepared(70);
    monster->setStopDuration(0.4f);
    walk(monster);

    std::vector<int> ends = stepEndFrames(monster, 60);

    ASSERT_FALSE(ends.empty());
    // The stop of 0.4 s is 24 frames, or two step times of 12, and the first real step adds 12.
    // The tolerance of 2 leaves a frame for each of the two joins between these three parts.
    EXPECT_NEAR(ends.front(), 36, 2);
    EXPECT_FLOAT_EQ(monster->getStopDuration(), 0);
}

TEST_F(MonsterMoveTest, TheVenomEffectEndsWithItsSlowEvenWithoutASpeedChange) {
    startBattle(levelWithPath("1,1#1,8#2,8"));
    MonsterBase* monster = prepared(70);
    monster->setIsVenom(true);
    monster->addChild(engine::Sprite::create(), 0, MonsterBase::kVenomEffectTag);
    // A factor of 1 leaves the speed alone, so the cleanup cannot depend on a change of speed. The
    // 0.3 s run out during the second step, well within the 40 frames watched.
    monster->setSlowSpeedPre(1.0f);
    monster->setSlowDuration(0.3f);
    walk(monster);

    std::vector<int> ends = stepEndFrames(monster, 40);

    expectGapsNear(gaps(ends), {12, 12, 12});
    EXPECT_FALSE(monster->getIsVenom());
    EXPECT_EQ(monster->getChildByTag(MonsterBase::kVenomEffectTag), nullptr);
}

TEST_F(MonsterMoveTest, WalkingLeftMirrorsThePicture) {
    startBattle(levelWithPath("1,5#1,1#2,1"));
    MonsterBase* monster = spawn(kind(kSlimeId, 70));

    // No frame has run since spawn, so startMove itself must set the direction and the mirroring.
    EXPECT_TRUE(monster->getIsMoveLeft());
    EXPECT_EQ(monster->getMoveDirection(), 1);
    EXPECT_EQ(monster->getSprite()->getRotationSkewY(), 180);
}

TEST_F(MonsterMoveTest, ReachingTheEndTakesLifeAndRemovesTheMonsterWithoutReward) {
    startBattle(levelWithPath("1,1#1,2#1,3"));
    MonsterEventLog log;
    for (const char* name : {GameEvents::LifeChange::kName, GameEvents::MonsterPass::kName,
                             GameEvents::MonsterDead::kName}) {
        log.listen(name);
    }
    MonsterBase* monster = spawn(kind(kSlimeId, 140, 3));
    engine::RefPtr<MonsterBase> watched(monster);

    harness.advance(2.0);

    // The 28-point picture covers the end (218, 961) once it stands 14 points short of it.
    EXPECT_EQ(monster->getPositionX(), 204);
    // MonsterDead is listened to as well, so a count of two proves that no reward event was sent.
    // The order matters too: life is lost before the pass is announced.
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].name, GameEvents::LifeChange::kName);
    EXPECT_EQ(log.events[0].values, std::vector<float>{3});
    EXPECT_EQ(log.events[1].name, GameEvents::MonsterPass::kName);
    EXPECT_TRUE(monster->getIsDead());
    EXPECT_FALSE(isListed(monster));
    EXPECT_EQ(monster->getParent(), nullptr);
    EXPECT_EQ(monster->getSprite(), nullptr);
}

TEST_F(MonsterMoveTest, TheSharedEndOfPathTwoEndsPathOneOnItsWay) {
    // Path two ends in cell (1, 4), at (302, 961), which path one crosses on its way to cell (1,
    // 6). The walk therefore ends 14 points before it, at x 288.
    startBattle(levelWithPath("1,1#1,2#1,6#3,6", "5,4#5,5#4,4#1,4"));
    MonsterEventLog log;
    log.listen(GameEvents::LifeChange::kName);
    MonsterBase* monster = spawn(kind(kSlimeId, 140));
    engine::RefPtr<MonsterBase> watched(monster);

    harness.advance(3.0);

    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(monster->getPosition(), Vec2(288, 961));
}

TEST_F(MonsterMoveTest, ALevelWithoutAnEndPointEndsTheWalkAtThePathsLastPointOnly) {
    // Two points name no end: the level's end point stays unset, at (0, 0).
    startBattle(levelWithPath("2,1#2,4"), 200);
    ASSERT_EQ(GameManager::getInstance()->getMonsterPathEndVec(), Vec2(0, 0));
    MonsterEventLog log;
    log.listen(GameEvents::LifeChange::kName);
    MonsterBase* monster = prepared(140);
    engine::RefPtr<MonsterBase> watched(monster);
    // A picture so large that at the path's start it covers (0, 0).
    monster->getSprite()->setScale(6);
    monster->setPosition({50, 77});
    ASSERT_TRUE(monster->getBoundingBox().containsPoint(Vec2(0, 0)));
    walk(monster);
    EXPECT_TRUE(log.events.empty());

    harness.advance(2.0);

    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_EQ(monster->getPosition(), Vec2(302, 77));
}

TEST_F(MonsterMoveTest, AMoverLetsGoOfItsMonsterAndLeavesWhenTheWalkEndsOrIsCut) {
    // How a walk is brought to its end while the mover is in the middle of a step; the first case
    // does nothing and lets the walk run out.
    struct Case {
        const char* name;
        std::function<void(MonsterBase*, MonsterLayer*)> end;
    };
    const Case cases[] = {
        {"at the path's end", [](MonsterBase*, MonsterLayer*) {}},
        {"by a death",
         [](MonsterBase* monster, MonsterLayer*) {
             monster->doBeHurt({1000, 0, 0, 0});
         }},
        {"by a cleared layer, as a revive clears it",
         [](MonsterBase*, MonsterLayer* layer) { layer->removeAllChildren(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startBattle(levelWithPath("1,1#1,2#1,3"));
        MonsterBase* monster = spawn(kind(kSlimeId, 140));
        ASSERT_EQ(walkers->getChildrenCount(), 1u);
        // Holds the mover after it has left walkers, so that its state can still be checked.
        engine::RefPtr<MonsterMove> mover(
            dynamic_cast<MonsterMove*>(walkers->getChildren().front().get()));
        ASSERT_EQ(mover->getMonster(), monster);
        harness.advance(0.15);  // in the middle of the second step

        c.end(monster, monsterLayer);
        harness.advance(2.0);

        EXPECT_EQ(mover->getMonster(), nullptr);
        EXPECT_EQ(mover->getParent(), nullptr);
        EXPECT_EQ(walkers->getChildrenCount(), 0u);
        // Clearing the layer does not go through the manager, so its list is emptied before the
        // next case starts a new battle.
        MonsterManager::getInstance()->clearManager();
    }
}

TEST_F(MonsterMoveTest, AWalkingMonsterShowsItsWalkingFramesAsAStandingOneDoes) {
    startBattle(levelWithPath("1,1#1,12"));
    MonsterBase* standing = MonsterBase::create(kind(kSlimeId, 70));
    // Added to the layer without a mover or a place on the list, so only its own animation changes
    // its picture. Both monsters are created before the next frame, which keeps their animations
    // in phase.
    monsterLayer->addChild(standing);
    MonsterBase* walking = spawn(kind(kSlimeId, 70));
    ASSERT_NE(walking->getSprite(), nullptr);

    int changes = 0;
    const engine::SpriteFrame* shown = walking->getSprite()->getSpriteFrame();
    for (int frame = 1; frame <= 150; ++frame) {
        harness.step();
        ASSERT_NE(walking->getSprite(), nullptr) << "frame " << frame;
        const engine::SpriteFrame* now = walking->getSprite()->getSpriteFrame();
        ASSERT_EQ(now, standing->getSprite()->getSpriteFrame()) << "frame " << frame;
        changes += now != shown ? 1 : 0;
        shown = now;
    }
    // Equal pictures alone would also pass if both animations stood still.
    EXPECT_GE(changes, 2);
}

TEST_F(MonsterMoveTest, AMoverWhoseWalkEndedWalksTheNextMonsterItIsGiven) {
    startBattle(levelWithPath("1,1#1,2#1,3"));
    MonsterBase* first = spawn(kind(kSlimeId, 140));
    engine::RefPtr<MonsterMove> mover(
        dynamic_cast<MonsterMove*>(walkers->getChildren().front().get()));
    harness.advance(2.0);
    ASSERT_EQ(mover->getMonster(), nullptr);
    // isListed compares addresses only, so it does not read the monster, which may already be
    // gone.
    ASSERT_FALSE(isListed(first));

    MonsterBase* second = MonsterBase::create(kind(kSlimeId, 140));
    second->setPathEntry(1);
    second->setMonsterValue(100, 10);
    // The mover took itself out of walkers when its first walk ended, so it has to be added again
    // before it can be used.
    walkers->addChild(mover.get());
    MonsterManager::getInstance()->addMonster(second);
    mover->startMove(second);
    const Vec2 start = second->getPosition();
    harness.advance(0.5);

    EXPECT_NE(second->getPosition(), start);
}

TEST_F(MonsterMoveTest, AMonsterWithoutAPathArrivesAtOnce) {
    startBattle(levelWithPath("1,1#1,2#1,3"));
    MonsterEventLog log;
    log.listen(GameEvents::LifeChange::kName);

    MonsterBase* monster = spawn(kind(kSlimeId, 70), 2);

    // The level has no second path, and no frame has run, so the arrival took place inside spawn.
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_FALSE(isListed(monster));
}

}  // namespace
