#include "ui/EscapeKey.h"

#include <vector>

#include "engine/base/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "ui/ExchangeLayer.h"
#include "ui/MessageBoxUtil.h"
#include "ui/ModalScreenLayer.h"
#include "ui/PauseLayer.h"
#include "ui/PopWinLayer.h"
#include "ui/SettingLayer.h"

namespace {

// NotAScreen sends the search on to the node below. The other two end it, Closed with true and
// Blocks with false.
enum class Answer { NotAScreen, Closed, Blocks };

// Back means "no": it presses a cancel button, or the one button of a notice, which only closes
// it. A single button that does something (a download, a link, a grant) waits to be pressed.
Answer answerAsBack(PopWinLayer& popup) {
    engine::MenuItemSprite* cancel = popup.getCancelButton();
    if (cancel && cancel->isVisible()) {
        popup.toCancel(nullptr);
        return Answer::Closed;
    }
    if (popup.getPopWinInfo().popType == MessageBoxUtil::kMessageBoxType) {
        popup.toOK(nullptr);
        return Answer::Closed;
    }
    return Answer::Blocks;
}

Answer closeAsBack(engine::Node* node) {
    if (auto* pause = dynamic_cast<PauseLayer*>(node)) {
        pause->toContiueGame(nullptr);
        return Answer::Closed;
    }
    if (auto* exchange = dynamic_cast<ExchangeLayer*>(node)) {
        exchange->toClose(nullptr);
        return Answer::Closed;
    }
    if (auto* setting = dynamic_cast<SettingLayer*>(node)) {
        setting->toGoBack(nullptr);
        return Answer::Closed;
    }
    if (auto* popup = dynamic_cast<PopWinLayer*>(node)) {
        return answerAsBack(*popup);
    }
    if (dynamic_cast<ModalScreenLayer*>(node)) {
        return Answer::Blocks;
    }
    return Answer::NotAScreen;
}

}  // namespace

bool EscapeKey::closeTopmostPopup() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) {
        return false;
    }
    std::vector<engine::Node*> drawOrder;
    scene->visitForEvents(drawOrder);
    for (auto node = drawOrder.rbegin(); node != drawOrder.rend(); ++node) {
        if (!(*node)->isRunning()) {
            continue;
        }
        // The screen may leave its parent while it closes.
        engine::RefPtr<engine::Node> keep(*node);
        switch (closeAsBack(*node)) {
            case Answer::Closed:
                return true;
            case Answer::Blocks:
                return false;
            case Answer::NotAScreen:
                break;
        }
    }
    return false;
}
