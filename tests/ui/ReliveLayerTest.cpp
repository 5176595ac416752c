/*
 * Checks the offer to revive that appears when the HUD runs out of life, and how each way out of
 * it changes the battle's outcome. A test drains the HUD's life, finds the offer on the scene, and
 * taps gems, video or close, reporting the video's result itself. The HUD's outcome moves from
 * Playing to ReliveOffered, and from there back to Playing or on to Lost. The director's pause
 * follows along, with a short running spell after a video that does not revive.
 */
#include "ui/ReliveLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameEvents.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "storage/UserDefaultUtil.h"
#include "tests/ui/BattleScreensFixture.h"
#include "ui/FailLayer.h"
#include "ui/SuccessLayer.h"
#include "util/Config.h"

namespace {

using Outcome = HomeControllerLayer::Outcome;

// The revive offer over a HUD whose life has just run out.
class ReliveLayerTest : public BattleScreensFixture {
protected:
    // Gives null if no offer opened, so tests that depend on it assert the result first. It suits
    // only the first fall on a HUD, because a fall after a revive loses at once.
    ReliveLayer* offerRelive() {
        loseAllLife();
        return screen<ReliveLayer>();
    }

    // After a video the director runs a tenth of a second, then the message pauses it again.
    void waitForVideoMessage() { harness_.advance(ReliveLayer::kVideoMessageDelay + 0.05); }
};

// The offer must hold the battle still while the player decides, and its label has to show the
// stored gem count from the start.
TEST_F(ReliveLayerTest, TheOfferPausesTheBattleAndItsMusic) {
    ReliveLayer* relive = offerRelive();
    ASSERT_NE(relive, nullptr);
    EXPECT_EQ(relive->getLocalZOrder(), BattleScreensOnHud::kScreenZOrder);
    EXPECT_TRUE(directorPaused());
    EXPECT_EQ(effectsPlayed(SOUND_FILE_RELIVE), 1);
    EXPECT_EQ(hud_->getOutcome(), Outcome::ReliveOffered);
    EXPECT_EQ(relive->getGemStoneLabel()->getString(),
              std::to_string(UserDefaultUtil::getUserGemStone()));
}

// The price is 20 and the limit is inclusive: 20 leaves 0, 57 leaves 37, and 19 is refused with
// nothing taken. A refusal plays no click, keeps the offer open and the battle paused, and
// explains itself in a message.
TEST_F(ReliveLayerTest, RevivingWithGemsNeedsTwentyOfThem) {
    struct Case {
        int gems;
        bool revived;
        int gemsAfter;
    };
    for (const Case& c : {Case{20, true, 0}, Case{57, true, 37}, Case{19, false, 19}}) {
        SCOPED_TRACE(c.gems);
        // Every case gets its own HUD, since a HUD that has already used its revive would not
        // offer another.
        showHud();
        // Set before the fall, because the offer shows the balance when it opens.
        UserDefaultUtil::setUserGemStone(c.gems);
        ReliveLayer* relive = offerRelive();
        ASSERT_NE(relive, nullptr);
        const int clicksBefore = clicks();
        tap(relive->getReliveWithGemsButton());
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), c.gemsAfter);
        EXPECT_EQ(relives_, c.revived ? 1 : 0);
        EXPECT_EQ(clicks(), clicksBefore + (c.revived ? 1 : 0));
        if (c.revived) {
            EXPECT_EQ(screen<ReliveLayer>(), nullptr);
            EXPECT_FALSE(directorPaused());
            EXPECT_EQ(hud_->getOutcome(), Outcome::Playing);
            EXPECT_EQ(hud_->getCurrLife(), HomeControllerLayer::kReliveLife);
        } else {
            EXPECT_EQ(screen<ReliveLayer>(), relive);
            EXPECT_TRUE(directorPaused());
            EXPECT_EQ(hud_->getOutcome(), Outcome::ReliveOffered);
            EXPECT_EQ(messageOn(relive), "Lack of gems,please watch video free gem！");
        }
    }
}

// The two video buttons share one way of reporting, where "1" means watched and "0" means broken
// off. Starting from 3 gems, a watched gem video gives 3 + 20 = 23, while a watched free revive
// leaves 3 and revives. Skipped videos change neither gems nor life and only bring a message.
TEST_F(ReliveLayerTest, AVideoRevivesOrPaysGemsOnlyWhenWatched) {
    struct Case {
        const char* name;
        bool freeRelive;  // the free revive button, else the video-for-gems button
        const char* result;
        int relives;
        int gemsAfter;
        std::string message;
    };
    const Case cases[] = {
        {"free revive watched", true, "1", 1, 3, ""},
        {"free revive skipped", true, "0", 0, 3,
         "Free resurrection failed,video was not finished,Please try again！"},
        {"gems watched", false, "1", 0, 23, "You've got 20 gems!"},
        {"gems skipped", false, "0", 0, 3, "Gems failed,video was not finished！"},
    };
    offerVideos();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showHud();
        UserDefaultUtil::setUserGemStone(3);
        ReliveLayer* relive = offerRelive();
        ASSERT_NE(relive, nullptr);
        tap(c.freeRelive ? relive->getFreeReliveButton() : relive->getVideoGemsButton());
        EXPECT_TRUE(relive->isVideoPending());
        // This flag remembers which button started the video, as the report itself carries only
        // the result and not the reward.
        EXPECT_EQ(relive->getIsGetGemStone(), !c.freeRelive);
        reportVideo(c.result);
        EXPECT_EQ(relives_, c.relives);
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), c.gemsAfter);
        if (c.relives == 1) {
            EXPECT_EQ(screen<ReliveLayer>(), nullptr);
            EXPECT_FALSE(directorPaused());
            EXPECT_EQ(hud_->getOutcome(), Outcome::Playing);
            // The offer has left the scene after a revive, so the pointer must not be used by the
            // checks below.
            continue;
        }
        // The count shows the new gems at once; the message follows once the director ran.
        EXPECT_EQ(relive->getGemStoneLabel()->getString(), std::to_string(c.gemsAfter));
        // The director has to be running here, and the message must not be up yet; the pause
        // returns together with the message.
        EXPECT_FALSE(directorPaused());
        EXPECT_EQ(messageOn(relive), "");
        waitForVideoMessage();
        EXPECT_TRUE(directorPaused());
        EXPECT_EQ(messageOn(relive), c.message);
        EXPECT_EQ(screen<ReliveLayer>(), relive);
        EXPECT_EQ(hud_->getOutcome(), Outcome::ReliveOffered);
    }
}

// The balance goes 0, 20, 0, so it ends where it began and proves little alone; the counted revive
// shows that the gems were really spent.
TEST_F(ReliveLayerTest, GemsFromAVideoPayForTheRevive) {
    offerVideos();
    UserDefaultUtil::setUserGemStone(0);
    ReliveLayer* relive = offerRelive();
    tap(relive->getVideoGemsButton());
    reportVideo("1");
    waitForVideoMessage();
    // The message lies over the offer and has to be closed before the button beneath it can be
    // tapped.
    tap(findChild<PopWinLayer>(relive)->getOkButton());
    tap(relive->getReliveWithGemsButton());
    EXPECT_EQ(relives_, 1);
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 0);
    EXPECT_EQ(hud_->getOutcome(), Outcome::Playing);
}

// The shop button makes no sound and leaves the offer as it was. Closing counts as giving up: the
// fail screen replaces the offer, and the director stays paused throughout.
TEST_F(ReliveLayerTest, ClosingTheOfferLosesAndTheShopButtonDoesNothing) {
    ReliveLayer* relive = offerRelive();
    const int clicksBefore = clicks();
    tap(relive->getAddGemsButton());
    EXPECT_EQ(clicks(), clicksBefore);
    EXPECT_EQ(screen<ReliveLayer>(), relive);

    tap(relive->getCloseButton());
    EXPECT_EQ(screen<ReliveLayer>(), nullptr);
    EXPECT_NE(screen<FailLayer>(), nullptr);
    EXPECT_EQ(hud_->getOutcome(), Outcome::Lost);
    EXPECT_TRUE(directorPaused());
}

// The tenth of a second the director runs after a video lets the battle go on under the offer:
// the map may clear and monsters may get through, yet neither opens another result screen, and
// the battle is still lost if the offer is closed.
TEST_F(ReliveLayerTest, TheBattleRunningAfterAVideoDecidesNothing) {
    offerVideos();
    ReliveLayer* relive = offerRelive();
    tap(relive->getVideoGemsButton());
    reportVideo("1");
    ASSERT_FALSE(directorPaused());
    // Sent while the director is running, when the HUD could otherwise take the cleared map for a
    // win.
    sendStatus(GameEvents::GameStatus::AllWavesCleared);
    GameEvents::send(GameEvents::LifeChange{1});
    waitForVideoMessage();
    EXPECT_EQ(screen<SuccessLayer>(), nullptr);
    EXPECT_EQ(screen<FailLayer>(), nullptr);
    EXPECT_EQ(hud_->getOutcome(), Outcome::ReliveOffered);

    tap(findChild<PopWinLayer>(relive)->getOkButton());
    tap(relive->getCloseButton());
    // A late report of the cleared map must not turn a lost battle into a won one.
    sendStatus(GameEvents::GameStatus::AllWavesCleared);
    EXPECT_EQ(hud_->getOutcome(), Outcome::Lost);
    EXPECT_EQ(screen<SuccessLayer>(), nullptr);
    EXPECT_NE(screen<FailLayer>(), nullptr);
}

// One revive is allowed for each HUD. The second fall skips the offer and goes straight to the
// fail screen, yet a revived battle can still be won.
TEST_F(ReliveLayerTest, AfterAReviveTheBattleCanBeWonAndANewFallLosesAtOnce) {
    offerVideos();
    tap(offerRelive()->getFreeReliveButton());
    reportVideo("1");
    ASSERT_EQ(hud_->getOutcome(), Outcome::Playing);
    loseAllLife();
    EXPECT_EQ(screen<ReliveLayer>(), nullptr);
    EXPECT_NE(screen<FailLayer>(), nullptr);
    EXPECT_EQ(hud_->getOutcome(), Outcome::Lost);

    // A new HUD starts with its revive unused, so the offer appears again after the loss above.
    showHud();
    tap(offerRelive()->getFreeReliveButton());
    reportVideo("1");
    sendStatus(GameEvents::GameStatus::AllWavesCleared);
    EXPECT_EQ(hud_->getOutcome(), Outcome::Won);
    EXPECT_NE(screen<SuccessLayer>(), nullptr);
}

}  // namespace
