#include "battle/TowerOptionWidgets.h"

#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr engine::Color4B kOutlineColor{90, 61, 29, 255};
constexpr int kOutlineWidth = 1;

}  // namespace

engine::Label* TowerOptionWidgets::createPriceLabel(const std::string& text) {
    auto* label = engine::Label::createWithTTF(text, kFontFile, kPriceFontSize);
    label->setHorizontalAlignment(engine::TextAlignment::Center);
    label->setColor(engine::Color3B::WHITE);
    label->enableOutline(kOutlineColor, kOutlineWidth);
    return label;
}

std::string TowerOptionWidgets::lockText() {
    const std::string language = TolvaCommentUtil::getLanguageType();
    if (language == "en") {
        return "Lock";
    }
    if (language == "tw") {
        return "鎖定";
    }
    return "锁定";
}

engine::MenuItemSprite* TowerOptionWidgets::createClearButton(const engine::Size& size,
                                                              std::function<void()> onPress) {
    auto* picture = engine::Sprite::create();
    picture->setContentSize(size);
    auto* button = engine::MenuItemSprite::create(
        picture, nullptr, nullptr, [onPress = std::move(onPress)](engine::Ref*) { onPress(); });
    button->setOpacity(0);
    button->setActivateOnPress(true);
    return button;
}
