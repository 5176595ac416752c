/*
 * Checks which picture a sprite shows in each frame while an animation runs, and when that
 * animation counts as ended. The fixture builds a sprite with a picture of its own and four others
 * to animate; a case starts an animation, records the picture after every step as a small number
 * and compares the list with run lengths. A picture changes in the frame that reaches a multiple
 * of the delay, so with 6 frames a picture the first one is seen only 5 times: the sixth step
 * already shows the next.
 */
#include "engine/action/Animate.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/action/Animation.h"
#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/assets/Texture.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/action/ActionTestFixture.h"

namespace engine {
namespace {

class AnimateTest : public ActionTestFixture {
protected:
    // Negative, so that these codes can't be mistaken for an index into frames_.
    static constexpr int kOriginal = -1;
    static constexpr int kEmpty = -2;

    AnimateTest() {
        // Four bytes for each of the 64 x 16 pixels, wide enough for four 16 x 16 pictures side by
        // side.
        texture_ = Texture::create(Image{64, 16, std::vector<uint8_t>(64 * 16 * 4, 255)});
        for (int i = 0; i < 4; ++i) {
            frames_.emplace_back(SpriteFrame::create(texture_.get(), Rect(16.0f * i, 0, 16, 16)));
        }
        // Overlaps the area of picture 0 but is a separate object, which is enough for shown() to
        // tell them apart, as it compares pointers.
        original_ = SpriteFrame::create(texture_.get(), Rect(0, 0, 8, 8));
        sprite_ = Sprite::createWithSpriteFrame(original_.get());
        scene_->addChild(sprite_);
    }

    // frameCount may be at most 4, the size of frames_, because the index below is not checked.
    Animation* animation(std::size_t frameCount, float delay, int loops) const {
        std::vector<SpriteFrame*> frames;
        for (std::size_t i = 0; i < frameCount; ++i) {
            frames.push_back(frames_[i].get());
        }
        return Animation::createWithSpriteFrames(frames, delay, loops);
    }

    // Which of the test's frames the sprite shows.
    int shown() const {
        SpriteFrame* frame = sprite_->getSpriteFrame();
        if (!frame) {
            return kEmpty;
        }
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            if (frames_[i].get() == frame) {
                return static_cast<int>(i);
            }
        }
        // -3 stands for a frame the test did not make, so it matches no expected list.
        return frame == original_.get() ? kOriginal : -3;
    }

    // The frame shown after each of `frames` frames.
    std::vector<int> shownOverFrames(int frames) {
        std::vector<int> seen;
        for (int i = 0; i < frames; ++i) {
            // Steps before it looks, so the first entry is the picture after one frame and not the
            // one at the start.
            harness_.step();
            seen.push_back(shown());
        }
        return seen;
    }

    // Spells out run lengths: {{0, 2}, {1, 1}} becomes 0, 0, 1.
    static std::vector<int> runs(std::initializer_list<std::pair<int, int>> frameAndLength) {
        std::vector<int> expected;
        for (auto [frame, length] : frameAndLength) {
            expected.insert(expected.end(), static_cast<std::size_t>(length), frame);
        }
        return expected;
    }

    RefPtr<Texture> texture_;
    std::vector<RefPtr<SpriteFrame>> frames_;
    RefPtr<SpriteFrame> original_;
    // A plain pointer: the sprite lives as long as the scene holds it.
    Sprite* sprite_ = nullptr;
};

TEST_F(AnimateTest, EachFrameShowsFromItsMultipleOfTheDelayAndTheLastOneStays) {
    sprite_->runAction(Animate::create(animation(3, 0.2f, 1)));
    // At 12 frames a picture the changes fall in frames 12 and 24. The action ends in frame 36,
    // yet picture 2 stays through frame 40, which makes 17 entries.
    EXPECT_EQ(shownOverFrames(40), runs({{0, 11}, {1, 12}, {2, 17}}));
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsStartOverAtTheFirstFrameAndEndAfterTheLastLoop) {
    unsigned endedAt = 0;
    unsigned start = framesRun();
    sprite_->runAction(Sequence::create(Animate::create(animation(2, 0.1f, 3)),
                                        CallFunc::create([&] { endedAt = frameBeingRun(); })));
    // A loop is 12 frames, so three end in frame 36; the last run of 11 is 30 to 40, partly after
    // the end.
    EXPECT_EQ(shownOverFrames(40), runs({{0, 5}, {1, 6}, {0, 6}, {1, 6}, {0, 6}, {1, 11}}));
    EXPECT_EQ(endedAt - start, 36u);
}

TEST_F(AnimateTest, EndlessAnimationKeepsAlternatingUntilStopped) {
    Action* animate =
        sprite_->runAction(Animate::create(animation(2, 0.5f, Animation::kLoopForever)));
    // One frame short of 100 whole loops of 1 s, so the second picture is up; the next step starts
    // a new loop. Drift in the summed time would move this change.
    harness_.advance(100.0 - 1.0 / 60);
    EXPECT_EQ(shown(), 1);
    harness_.step();
    EXPECT_EQ(shown(), 0);
    harness_.step(30);
    EXPECT_EQ(shown(), 1);
    EXPECT_FALSE(animate->isDone());
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 1u);
    sprite_->stopAction(animate);
    harness_.step(60);
    EXPECT_EQ(shown(), 1);
}

TEST_F(AnimateTest, EndlessAnimationChangesPictureExactlyAtEachMultipleOfTheDelay) {
    struct Case {
        const char* name;
        std::size_t frameCount;
        float delay;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"six frames a picture", 3, 0.1f, runs({{0, 5}, {1, 6}, {2, 6}, {0, 6}, {1, 6}, {2, 6}})},
        // 13.5 frames a picture: the changes fall in alternate frames' halves.
        {"13.5 frames a picture", 2, 0.225f, runs({{0, 13}, {1, 13}, {0, 14}, {1, 13}, {0, 7}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Action* animate = sprite_->runAction(
            Animate::create(animation(c.frameCount, c.delay, Animation::kLoopForever)));
        EXPECT_EQ(shownOverFrames(static_cast<int>(c.shown.size())), c.shown);
        // Otherwise this endless action would go on changing the same sprite during the next case.
        sprite_->stopAction(animate);
    }
}

TEST_F(AnimateTest, RestoringAnimationGivesBackTheOriginalFrameWhenItEndsOrStops) {
    RefPtr<Animation> restoring = animation(2, 0.1f, 1);
    restoring->setRestoreOriginalFrame(true);
    sprite_->runAction(Animate::create(restoring.get()));
    // Frame 12 ends the animation and brings back the original in that same frame, so picture 1
    // gets 6 entries and no more.
    EXPECT_EQ(shownOverFrames(12), runs({{0, 5}, {1, 6}, {kOriginal, 1}}));

    Action* again = sprite_->runAction(Animate::create(restoring.get()));
    harness_.step(8);
    EXPECT_EQ(shown(), 1);
    sprite_->stopAction(again);
    // No step lies between the stop and this check: the picture has to come back within stopAction
    // itself.
    EXPECT_EQ(shown(), kOriginal);
}

TEST_F(AnimateTest, MissingFrameShowsEmptyForItsTimeWithoutShiftingTheOthers) {
    Animation* withGap =
        Animation::createWithSpriteFrames({frames_[0].get(), nullptr, frames_[2].get()}, 0.1f, 1);
    sprite_->runAction(Animate::create(withGap));
    // The gap takes frames 6 to 11 like any picture, so picture 2 still comes up in frame 12.
    EXPECT_EQ(shownOverFrames(20), runs({{0, 5}, {kEmpty, 6}, {2, 9}}));
}

TEST_F(AnimateTest, EmptyAnimationEndsAtOnceAndLeavesThePicture) {
    bool ended = false;
    sprite_->runAction(Sequence::create(Animate::create(Animation::create()),
                                        CallFunc::create([&] { ended = true; })));
    harness_.step();
    EXPECT_TRUE(ended);
    EXPECT_EQ(shown(), kOriginal);
}

TEST_F(AnimateTest, SpriteRemovedWhenItsAnimationEndsGoesInThatFrame) {
    sprite_->runAction(Sequence::create(Animate::create(animation(3, 0.1f, 1)),
                                        CallFunc::create([this] { sprite_->removeFromParent(); })));
    harness_.step(17);
    // The two children are node_ from the base fixture and the sprite; three pictures of 6 frames
    // end in frame 18.
    EXPECT_EQ(scene_->getChildrenCount(), 2u);
    harness_.step();
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    // The scene has dropped the sprite, so the pointer must not be used again.
    sprite_ = nullptr;
}

TEST_F(AnimateTest, SequenceCanEndInAnEndlessAnimationThatStartsWhenTheMoveLands) {
    sprite_->setPosition(0, 0);
    sprite_->runAction(
        Sequence::create(MoveTo::create(0.5f, {40, 20}),
                         RepeatForever::create(Animate::create(animation(2, 0.5f, 1)))));
    harness_.step(29);
    EXPECT_EQ(shown(), kOriginal);
    harness_.step();
    EXPECT_EQ(sprite_->getPosition(), Vec2(40, 20));
    EXPECT_EQ(shown(), 0);
    // Picture 0 came up in the landing frame, which was checked above, so only 29 of its 30 frames
    // are left here.
    EXPECT_EQ(shownOverFrames(120), runs({{0, 29}, {1, 30}, {0, 30}, {1, 30}, {0, 1}}));
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, OnANodeThatIsNoSpriteTheTimeStillPasses) {
    bool ended = false;
    // node_ is a plain Node with no picture to set, yet the call-back must wait the full 18
    // frames.
    node_->runAction(Sequence::create(Animate::create(animation(3, 0.1f, 1)),
                                      CallFunc::create([&] { ended = true; })));
    harness_.step(17);
    EXPECT_FALSE(ended);
    harness_.step();
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace engine
