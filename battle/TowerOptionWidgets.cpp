/*
 * The label and button makers return new nodes without a parent, which the caller must add to its
 * own menu; nothing is kept here between calls.
 */
#include "battle/TowerOptionWidgets.h"

#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/OutlinedLabel.h"
#include "engine/scene/Sprite.h"
#include "util/GameFont.h"
#include "util/LanguageText.h"
#include "util/ScreenTexts.h"
#include "util/TolvaCommentUtil.h"

engine::Label* TowerOptionWidgets::createPriceLabel(const std::string& text) {
    return engine::OutlinedLabel::create(text, GameFont::kBattleNumbers, kPriceFontSize);
}

std::string TowerOptionWidgets::lockText() {
    return LanguageText::pick(ScreenTexts::kTowerLocked);
}

engine::MenuItemSprite* TowerOptionWidgets::createClearButton(const engine::Size& size,
                                                              std::function<void()> onPress) {
    auto* picture = engine::Sprite::create();
    // An empty sprite has no image to take a size from, so the area is set by hand.
    picture->setContentSize(size);
    // The sender is dropped; onPress must hold a function, as calling an empty one throws.
    auto* button = engine::MenuItemSprite::create(
        picture, nullptr, nullptr, [onPress = std::move(onPress)](engine::Ref*) { onPress(); });
    button->setOpacity(0);
    button->setActivateOnPress(true);
    return button;
}
