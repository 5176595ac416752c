/*
 * Checks how the player is told that the store could not be written. A gem count set through
 * UserDefaultUtil goes to the store, whose file lies in a folder the fixture removes or recreates,
 * so each test decides which saves fail. SaveFailureNotice, installed in the set-up, then puts a
 * label on the running scene, and the tests count the children carrying its tag. They cover one
 * notice for a run of failures, a new one after saving has worked in between, and a failure that
 * comes before there is a scene.
 */
#include "ui/SaveFailureNotice.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/services/UserDefault.h"
#include "engine/testing/Harness.h"
#include "storage/UserDefaultUtil.h"

namespace {

class SaveFailureNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to exist before the store is opened in it, so that each test starts with
        // saving that works and its first failure is the one it causes.
        SaveFailureNotice::install();
        makeSavingWork();
        store().open(folder() + "UserDefault.xml");
    }
    void TearDown() override {
        // The store is a singleton and outlives the test. The empty listener detaches the notice,
        // and the store moves to a path outside the folder that the tests remove.
        store().setSavingListener({});
        store().open(harness_.writableDir() + "UserDefault.xml");
    }

    static engine::UserDefault& store() { return engine::UserDefault::getInstance(); }
    // The store's folder comes and goes: while it is gone every flush fails, as on a full or
    // read-only disk.
    std::string folder() const { return harness_.writableDir() + "data/"; }
    void makeSavingFail() { std::filesystem::remove_all(folder()); }
    void makeSavingWork() { std::filesystem::create_directories(folder()); }

    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        harness_.step();
        return scene;
    }
    static int noticesOn(engine::Scene* scene) {
        int count = 0;
        for (const auto& child : scene->getChildren()) {
            count += child->getTag() == SaveFailureNotice::kTag ? 1 : 0;
        }
        return count;
    }
    static std::string noticeText(engine::Scene* scene) {
        // Gives an empty string when no child has the tag or that child is not a label, so a
        // missing notice fails the text comparison instead of crashing.
        auto* label = dynamic_cast<engine::Label*>(scene->getChildByTag(SaveFailureNotice::kTag));
        return label ? label->getString() : std::string();
    }

    engine::testing::Harness harness_;
};

TEST_F(SaveFailureNoticeTest, TheFirstFailedSaveShowsOneNoticeThatFadesAndTheGameGoesOn) {
    engine::Scene* scene = runScene();
    makeSavingFail();
    // Twenty failing saves, one per frame, must leave a single notice, not a stack of twenty.
    for (int gems = 1; gems <= 20; ++gems) {
        UserDefaultUtil::setUserGemStone(gems);
        harness_.step();
    }
    EXPECT_EQ(noticesOn(scene), 1);
    EXPECT_EQ(noticeText(scene), SaveFailureNotice::getText());
    // The value set last is still read back although its save failed, so play goes on with the
    // right count.
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 20);

    // The extra 0.1 seconds carries the clock past the end of the fade, when the label must be
    // gone from the scene.
    harness_.advance(SaveFailureNotice::kShownSeconds + SaveFailureNotice::kFadeSeconds + 0.1);
    EXPECT_EQ(noticesOn(scene), 0);
    UserDefaultUtil::setUserGemStone(21);
    harness_.step();
    EXPECT_EQ(noticesOn(scene), 0) << "the same run of failures is told once";
}

TEST_F(SaveFailureNoticeTest, SavingThatFailsAgainAfterWorkingIsToldAgain) {
    engine::Scene* scene = runScene();
    makeSavingFail();
    UserDefaultUtil::setUserGemStone(1);
    harness_.advance(SaveFailureNotice::kShownSeconds + SaveFailureNotice::kFadeSeconds + 0.1);
    makeSavingWork();
    // This save succeeds and so ends the first run of failures. Without it the failure at 3 gems
    // would belong to the run already told, and no notice would appear.
    UserDefaultUtil::setUserGemStone(2);
    makeSavingFail();
    UserDefaultUtil::setUserGemStone(3);
    harness_.step();
    EXPECT_EQ(noticesOn(scene), 1);
}

TEST_F(SaveFailureNoticeTest, AFailureBeforeAnyScreenIsShownOnTheFirstOne) {
    makeSavingFail();
    UserDefaultUtil::setUserGemStone(1);
    // Three frames pass with no scene to carry the label, so the failure has to be remembered
    // until one runs.
    harness_.step(3);
    engine::Scene* scene = runScene();
    harness_.step();
    EXPECT_EQ(noticesOn(scene), 1);
}

}  // namespace
