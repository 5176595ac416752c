/*
 * Builds the price labels, the lock caption and the invisible closing button for the ring menus.
 */
#include "battle/TowerOptionWidgets.h"

#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/OutlinedLabel.h"
#include "engine/scene/Sprite.h"
#include "util/GameFont.h"
#include "util/TolvaCommentUtil.h"

engine::Label* TowerOptionWidgets::createPriceLabel(const std::string& text) {
    return engine::OutlinedLabel::create(text, GameFont::kBattleNumbers, kPriceFontSize);
}

std::string TowerOptionWidgets::lockText() {
    const std::string language = TolvaCommentUtil::getLanguageType();
    if (language == "en") {
        return "Lock";
    }
    if (language == "tw") {
        return "鎖定";
    }
    // Any language code other than "en" and "tw" ends up here, so the caption is never empty.
    return "锁定";
}

engine::MenuItemSprite* TowerOptionWidgets::createClearButton(const engine::Size& size,
                                                              std::function<void()> onPress) {
    auto* picture = engine::Sprite::create();
    // The sprite is created without a picture, so its size must be set by hand to give the button
    // an area to press.
    picture->setContentSize(size);
    auto* button = engine::MenuItemSprite::create(
        picture, nullptr, nullptr, [onPress = std::move(onPress)](engine::Ref*) { onPress(); });
    button->setOpacity(0);
    button->setActivateOnPress(true);
    return button;
}
