/*
 * Turns a failing save into a short-lived label on the running scene. install registers a listener
 * that queues show on the main thread; show waits for a scene, then adds the label under a fixed
 * tag, and the label's own actions fade and remove it.
 */
#include "ui/SaveFailureNotice.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/services/UserDefault.h"
#include "util/GameFont.h"
#include "util/LanguageText.h"
#include "util/ScreenTexts.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr float kFontSize = 24.0f;
constexpr float kTopMargin = 24.0f;
// Above every layer a screen builds, popups included.
constexpr int kAboveEverything = 100000;

}  // namespace

void SaveFailureNotice::install() {
    engine::UserDefault::getInstance().setSavingListener([](bool failing) {
        if (failing) {
            // From the next frame: a write can happen anywhere, in the middle of building a screen
            // or before the first one runs.
            engine::Director::getInstance().getMainThreadQueue().post(show);
        }
    });
}

void SaveFailureNotice::show() {
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = director.getRunningScene();
    if (scene == nullptr) {
        // Queues itself again until a scene runs, so a failure during launch is not lost.
        director.getMainThreadQueue().post(show);
        return;
    }
    // The tag marks a notice still on screen, so a second failure within its 5 seconds (4 shown, 1
    // fading) adds no other.
    if (scene->getChildByTag(kTag) == nullptr) {
        scene->addChild(createNotice(), kAboveEverything, kTag);
    }
}

std::string SaveFailureNotice::getText() {
    return LanguageText::pick(ScreenTexts::kSaveFailed);
}

engine::Node* SaveFailureNotice::createNotice() {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    engine::Label* label = engine::Label::createWithTTF(getText(), GameFont::kFontFile, kFontSize);
    label->setPosition(visible.width / 2, visible.height - kTopMargin);
    label->enableOutline({0, 0, 0, 255}, 1);
    // Removal comes last in the sequence and frees the tag for a later notice.
    label->runAction(engine::Sequence::create(
        engine::DelayTime::create(kShownSeconds), engine::FadeOut::create(kFadeSeconds),
        engine::CallFunc::create([label] { label->removeFromParentAndCleanup(true); })));
    return label;
}
