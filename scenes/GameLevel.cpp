/*
 * Shows the levels of the chosen page as a row of cards and starts the one the player picks. On
 * creation it reads the page, its levels and the starting card from storage, loads the sheets, and
 * only then builds the cards and buttons from their frames. After that currLevelIndex_ is the
 * shared state: swipes and the arrow buttons move it, and the tints and the start button are
 * brought in line with it. The start button and a tap on a card end in the same check, which
 * either stores the level and switches to the loading scene or shows the unlock message.
 */
#include "scenes/GameLevel.h"

#include <algorithm>
#include <string>

#include "battle/TolvaSoundUtil.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/GameLoad.h"
#include "scenes/GameMain.h"
#include "storage/DBDataAccess.h"
#include "storage/UserDefaultUtil.h"
#include "ui/MessageBoxUtil.h"
#include "ui/SettingLayer.h"
#include "ui/SuccessLayer.h"
#include "util/LanguageText.h"
#include "util/ScreenTexts.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr int kClickSound = 4;
constexpr int kPageTurnSound = 9;

constexpr const char* kBackground = "level_bg.png";
constexpr const char* kCardFrame = "level_map_bg.png";
constexpr const char* kLockFrame = "level_lock.png";

constexpr engine::Color3B kDimmed{100, 100, 100};
constexpr engine::Color3B kWaveTextColor{90, 61, 29};
constexpr float kTitleFontSize = 40;
constexpr float kWaveFontSize = 24;
// The star rule stands out on the card by a dark outline, and no wider than this share of it.
constexpr engine::Color3B kStarRuleColor{70, 45, 20};
constexpr engine::Color4B kStarRuleOutline{70, 45, 20, 255};
constexpr float kStarRuleWidthShare = 0.84f;
constexpr float kGemFontSize = 24;
constexpr float kMaxCardHeightShare = 0.7f;
constexpr float kSmallMapScale = 1.715f;
// Neighbouring pages overlap by this share of the screen width.
constexpr float kPageOverlap = 0.15f;

// The empty text is refused separately, because all_of is true for an empty range. The ASCII
// ranges are spelled out since isalnum depends on the locale and is undefined for negative char
// values.
bool isPlainName(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// Finds the picture among the frames already loaded, so it is of use only after preLoadSource has
// added the sheets.
engine::Sprite* frameSprite(const std::string& name) {
    return engine::Sprite::createWithSpriteFrameName(name);
}

// The empty size lets the label take the size of its text, which the star rule relies on when it
// measures its own width.
engine::Label* centredLabel(const std::string& text, float fontSize) {
    auto* label = engine::Label::createWithTTF(text, GameLevel::kFontFile, fontSize, {},
                                               engine::TextAlignment::Center,
                                               engine::VerticalTextAlignment::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

}  // namespace

engine::Scene* GameLevel::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (GameLevel* layer = GameLevel::create()) {
        scene->addChild(layer);
    }
    return scene;
}

GameLevel* GameLevel::create() {
    return engine::createAutoreleased<GameLevel>();
}

GameLevel::~GameLevel() = default;

bool GameLevel::init() {
    if (!Layer::init()) {
        return false;
    }
    initParmas();
    preLoadSource();
    return true;
}

// The result becomes part of file paths here and in the battle scene, so nothing but letters,
// digits and '_' gets through. "p_1" stays as it is, while "map/2" or an empty code is replaced by
// the fallback.
std::string GameLevel::sheetPageCode(const std::string& storedCode) {
    return isPlainName(storedCode) ? storedCode : kFallbackPageCode;
}

// The number also decides which star pictures are asked for by name, so a stored value out of
// range must not get through: -1 shows no star, and anything above kMaxStars shows kMaxStars.
int GameLevel::shownStars(int pageId, int levelNum) {
    return std::clamp(UserDefaultUtil::getUserLevelStar(pageId, levelNum), 0, kMaxStars);
}

std::string GameLevel::unlockMessage() {
    return LanguageText::pick(ScreenTexts::kUnlockPreviousLevel);
}

std::string GameLevel::levelTitle(int levelNum) {
    return LanguageText::pick(ScreenTexts::kLevelTitle, {std::to_string(levelNum)});
}

std::string GameLevel::waveCountText(int waves) {
    return LanguageText::pick(ScreenTexts::kLevelWaves, {std::to_string(waves)});
}

// The percentages are asked of SuccessLayer, so a change of the rule there reaches the cards by
// itself. They are passed for three, two and one stars in that order, which the placeholders in
// the text have to match.
std::string GameLevel::starRuleText() {
    return LanguageText::pick(ScreenTexts::kStarRule,
                              {std::to_string(SuccessLayer::lifePercentFor(3)),
                               std::to_string(SuccessLayer::lifePercentFor(2)),
                               std::to_string(SuccessLayer::lifePercentFor(1))});
}

void GameLevel::initParmas() {
    visibleSize_ = engine::Director::getInstance().getVisibleSize();
    pageId_ = UserDefaultUtil::getCurrPlayPageID();
    pageCode_ = sheetPageCode(UserDefaultUtil::getCurrPlayPageCode());
    levelInfoList_ = DBDataAccess::getInstance()->getLevelList(pageId_);

    int level = UserDefaultUtil::getCurrPlayLevelID();
    // With no valid level stored as last played, the level reached on this page decides which card
    // comes up first.
    if (level < 1) {
        level = UserDefaultUtil::getUserLevelID(pageId_);
    }
    const int levels = static_cast<int>(levelInfoList_.size());
    // Level n is expected at index n - 1. With 12 levels, a stored 15 gives index 11. The inner
    // max keeps the upper bound at 0 for an empty list, because std::clamp is undefined when its
    // upper bound lies below the lower one.
    currLevelIndex_ = std::clamp(level - 1, 0, std::max(levels - 1, 0));
}

// Loading and unloading both build their names here, so pageCode_ has to stay as initParmas read
// it. Page code "p1" and number 2 give "themes/map/small_p1/smallmap_p1_2.plist".
std::string GameLevel::smallMapSheet(int number) const {
    return "themes/map/small_" + pageCode_ + "/smallmap_" + pageCode_ + "_" +
           std::to_string(number) + ".plist";
}

void GameLevel::preLoadSource() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(kSheet);
    for (int number = 1; number <= kSmallMapSheets; ++number) {
        frames.addSpriteFramesWithFile(smallMapSheet(number));
    }
    // Added before the cards and the menu, so that they are drawn over it.
    auto* background = engine::Sprite::create(kBackground);
    background->setPosition(visibleSize_.width / 2, visibleSize_.height / 2);
    addChild(background);
    levelCreate();
    menuCreate();
}

void GameLevel::unLoadSource() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    frames.removeSpriteFramesFromFile(kSheet);
    for (int number = 1; number <= kSmallMapSheets; ++number) {
        frames.removeSpriteFramesFromFile(smallMapSheet(number));
    }
    // Comes last, once the cached frames no longer refer to those textures.
    engine::TextureCache::getInstance().removeUnusedTextures();
}

void GameLevel::levelCreate() {
    levelPageView_ = engine::PageView::create(visibleSize_);
    // Each card may lower this through the reference. They all use the same frame picture and so
    // arrive at the same value, which the gap below then uses for the whole row.
    float pageScale = 1;
    for (int index = 0; index < static_cast<int>(levelInfoList_.size()); ++index) {
        levelPageView_->insertPage(createLevelCard(index, pageScale), index);
    }
    // A negative gap makes the pages overlap. With a width of 640 it is -96 at scale 1 and -120 at
    // scale 0.8, as smaller cards leave more room at their sides and have to be pulled closer.
    levelPageView_->setPageGap(visibleSize_.width * -kPageOverlap / pageScale);
    levelPageView_->setCurrentPageIndex(currLevelIndex_);
    // Attached only after the starting page is set: turnedToPage plays a sound and uses
    // startItem_, which menuCreate makes later.
    levelPageView_->setPageTurnedCallback(
        [this](engine::PageView* view) { turnedToPage(view->getCurrentPageIndex()); });
    // Every card gets its tint once here, because a page turn afterwards touches only the new card
    // and its two neighbours.
    for (int index = 0; index < static_cast<int>(levelInfoList_.size()); ++index) {
        if (index == currLevelIndex_) {
            resetDarkLevelView(index);
        } else {
            setDarkLevelView(index);
        }
    }
    addChild(levelPageView_);
}

engine::Node* GameLevel::createLevelCard(int index, float& pageScale) {
    const LevelInfo& level = levelInfoList_[static_cast<std::size_t>(index)];
    auto* card = engine::Node::create();
    // All three states share one picture, so the card looks the same when pressed. The callback
    // keeps the index, and startLevelAt looks the level up again when the card is tapped.
    auto* button = engine::MenuItemSprite::create(
        frameSprite(kCardFrame), frameSprite(kCardFrame), frameSprite(kCardFrame),
        [this, index](engine::Ref*) { touchLevelCard(index); });
    const engine::Vec2 buttonAt(visibleSize_.width / 2, visibleSize_.height / 2);
    button->setPosition(buttonAt);
    const engine::Size buttonSize = button->getContentSize();
    // On a screen 960 high the limit is 672, so a button 800 high gives a scale of 672 / 800 =
    // 0.84, while one 600 high leaves the scale at 1.
    if (buttonSize.height > kMaxCardHeightShare * visibleSize_.height) {
        pageScale = kMaxCardHeightShare * visibleSize_.height / buttonSize.height;
    }
    // The card is scaled as a whole, so everything below can be placed by the button's unscaled
    // size.
    card->setScale(pageScale);
    card->setAnchorPoint({0.5f, 0.5f});
    card->addChild(button);

    // The picture's name comes from the level's data and may match no loaded frame; the card then
    // goes without its small map.
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance().findSpriteFrame(level.levelSmallimage)) {
        auto* smallMap = engine::Sprite::createWithSpriteFrame(frame);
        smallMap->setScale(kSmallMapScale);
        smallMap->setPosition(buttonAt + engine::Vec2(4, -2));
        card->addChild(smallMap);
    }

    auto* title = centredLabel(levelTitle(level.levelNum), kTitleFontSize);
    title->setColor(engine::Color3B::WHITE);
    title->setPosition(buttonAt.x, buttonAt.y + 0.4f * buttonSize.height);
    card->addChild(title);

    auto* waves = centredLabel(waveCountText(level.monsterTotalbatch), kWaveFontSize);
    waves->setColor(kWaveTextColor);
    // Measured from the card's middle: 0.38 of the width to the left leaves 0.12 of it between the
    // text's centre and the card's edge.
    waves->setPosition(buttonAt.x - 0.38f * buttonSize.width,
                       buttonAt.y - 0.37f * buttonSize.height);
    card->addChild(waves);

    addCardStars(card, buttonAt, buttonSize.height, shownStars(level.pageId, level.levelNum));

    // In the band between the title and the map, narrowed to the card if need be.
    auto* starRule = centredLabel(starRuleText(), kWaveFontSize);
    starRule->setColor(kStarRuleColor);
    starRule->enableOutline(kStarRuleOutline, 1);
    const float ruleWidth = starRule->getContentSize().width;
    const float roomWidth = kStarRuleWidthShare * buttonSize.width;
    // On a card 500 wide the room is 420, so a text 525 wide is scaled by 0.8. A text that fits is
    // never enlarged.
    if (ruleWidth > roomWidth) {
        starRule->setScale(roomWidth / ruleWidth);
    }
    starRule->setPosition(buttonAt.x, buttonAt.y + 0.322f * buttonSize.height);
    card->addChild(starRule);

    if (checkIsLock(level)) {
        auto* lock = frameSprite(kLockFrame);
        const engine::Size lockSize = lock->getContentSize();
        // Puts the lock in the lower right corner, inset by 0.15 of its width and 0.2 of its
        // height. With a card 500 wide and a lock 100 wide, its centre lies 185 right of the
        // middle and its right edge at 235 of 250.
        lock->setPosition(buttonAt.x + (buttonSize.width - 1.3f * lockSize.width) * 0.5f,
                          buttonAt.y - (buttonSize.height - 1.4f * lockSize.height) * 0.5f);
        card->addChild(lock);
    }
    return card;
}

// Sets the earned stars in a shallow arc, the second one highest. For stars 40 wide the centres
// lie at -38, +2 and about +42 from the middle, with the outer two 4 lower. The running number is
// also part of the picture's name, so the count must already be limited, as shownStars does.
void GameLevel::addCardStars(engine::Node* card, const engine::Vec2& buttonAt, float buttonHeight,
                             int stars) {
    const float rowY = buttonAt.y - 0.37f * buttonHeight;
    const float middle = visibleSize_.width / 2;
    for (int number = 1; number <= stars; ++number) {
        auto* star = frameSprite("level_star_" + std::to_string(number) + ".png");
        const float w = star->getContentSize().width;
        switch (number) {
            case 1:
                star->setPosition(middle - 0.95f * w, rowY - 0.1f * w);
                break;
            case 2:
                star->setPosition(middle + 0.05f * w, rowY);
                break;
            default:
                star->setPosition(middle + 1.056f * w, rowY - 0.1f * w);
                break;
        }
        card->addChild(star);
    }
}

void GameLevel::menuCreate() {
    const float W = visibleSize_.width;
    const float H = visibleSize_.height;

    auto* header = frameSprite("level_header.png");
    header->setPosition(W / 2, H - header->getContentSize().height / 2);
    addChild(header);

    auto* menu = engine::Menu::create();
    // With the menu at the origin, its buttons can be placed in screen coordinates.
    menu->setPosition(0, 0);
    auto* back = addButton(menu, "level_goback", &GameLevel::toBack);
    back->setPosition(0.7f * back->getContentSize().width,
                      H - 0.7f * back->getContentSize().height);
    auto* setting = addButton(menu, "level_setting", &GameLevel::toSetting);
    setting->setPosition(W - 0.7f * setting->getContentSize().width,
                         H - 0.7f * setting->getContentSize().height);
    auto* gems = addButton(menu, "level_gemstone", &GameLevel::toShop);
    gems->setPosition(W / 2, H - 0.6f * gems->getContentSize().height);

    // The language becomes part of the frame names, so each language it can return needs its own
    // normal, pressed and disabled picture in the sheets.
    const std::string language = TolvaCommentUtil::getLanguageType();
    startItem_ =
        engine::MenuItemSprite::create(frameSprite("level_start_" + language + ".png"),
                                       frameSprite("level_start_on_" + language + ".png"),
                                       frameSprite("level_start_disable_" + language + ".png"),
                                       [this](engine::Ref* sender) { toStart(sender); });
    const float startY = 0.65f * startItem_->getContentSize().height;
    startItem_->setPosition(W / 2, startY);
    // The button is disabled while the card shown is locked, so the unlock message is reached by
    // tapping the card itself.
    startItem_->setEnabled(!checkIsLockWithIndex(currLevelIndex_));
    menu->addChild(startItem_);

    // The previous button has no pressed picture of its own.
    auto* previous = addButton(menu, "level_prepage", &GameLevel::toPrePage, "level_prepage.png");
    previous->setPosition(1.5f * previous->getContentSize().width, startY);
    auto* next = addButton(menu, "level_nextpage", &GameLevel::toNextPage);
    next->setPosition(W - 1.5f * next->getContentSize().width, startY);
    addChild(menu);

    // Needs the gem button in its final place, and comes after the menu was added so that the
    // number is drawn over the button.
    addGemCounter(gems);
}

// An empty `pressed` means the picture's own "_on" variant: "level_goback" uses "level_goback.png"
// and "level_goback_on.png". The callback holds a bare pointer to this layer, which is fine
// because the menu is the layer's child.
engine::MenuItemSprite* GameLevel::addButton(engine::Menu* menu, const std::string& picture,
                                             Handler handler, const std::string& pressed) {
    auto* button = engine::MenuItemSprite::create(
        frameSprite(picture + ".png"), frameSprite(pressed.empty() ? picture + "_on.png" : pressed),
        [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    menu->addChild(button);
    return button;
}

// The label is a child of the layer and not of the button, so it borrows the button's position;
// the two match because the menu sits at the origin. Its box is 0.7 of the button's size, with the
// number centred in it.
void GameLevel::addGemCounter(const engine::MenuItemSprite* gemsButton) {
    const engine::Size size = gemsButton->getContentSize();
    gemStoneLabel_ = engine::Label::createWithTTF(
        std::to_string(UserDefaultUtil::getUserGemStone()), kFontFile, kGemFontSize,
        {0.7f * size.width, 0.7f * size.height}, engine::TextAlignment::Center,
        engine::VerticalTextAlignment::Center);
    gemStoneLabel_->setColor(engine::Color3B::WHITE);
    gemStoneLabel_->setAnchorPoint({0.5f, 0.5f});
    gemStoneLabel_->setPosition(gemsButton->getPositionX() + 0.05f * size.width,
                                gemsButton->getPositionY());
    addChild(gemStoneLabel_);
}

// Takes negative numbers on purpose: callers pass index - 1 and index + 1 without checking whether
// the card is the first or the last.
bool GameLevel::isValidIndex(long index) const {
    return index >= 0 && index < static_cast<long>(levelInfoList_.size());
}

// A level is open once the player has reached it or when the all-pass flag is set. With level 5
// reached, 5 can be played and 6 is locked.
bool GameLevel::checkIsLock(const LevelInfo& level) const {
    return !UserDefaultUtil::getIsAllPassLevel(pageId_) &&
           UserDefaultUtil::getUserLevelID(pageId_) < level.levelNum;
}

// An index outside the list reads as not locked, so this alone does not show that a level exists;
// startLevelAt checks the index itself.
bool GameLevel::checkIsLockWithIndex(long index) const {
    return isValidIndex(index) && checkIsLock(levelInfoList_[static_cast<std::size_t>(index)]);
}

void GameLevel::setDarkLevelView(long index) {
    tintPage(index, kDimmed);
}

void GameLevel::resetDarkLevelView(long index) {
    tintPage(index, engine::Color3B::WHITE);
}

// Colours the direct children of the card one by one. An index outside the list is ignored, which
// is what lets the first and last cards ask for a neighbour they do not have.
void GameLevel::tintPage(long index, const engine::Color3B& colour) {
    if (!isValidIndex(index)) {
        return;
    }
    for (const auto& child : levelPageView_->getPage(static_cast<int>(index))->getChildren()) {
        child->setColor(colour);
    }
}

// Follows a turn the page view has already made, so it takes over the index and does not scroll.
// Tinting three cards is enough, as the others are still dark from before.
void GameLevel::turnedToPage(int index) {
    TolvaSoundUtil::playSound(kPageTurnSound);
    currLevelIndex_ = index;
    resetDarkLevelView(currLevelIndex_);
    setDarkLevelView(currLevelIndex_ - 1);
    setDarkLevelView(currLevelIndex_ + 1);
    startItem_->setEnabled(!checkIsLockWithIndex(currLevelIndex_));
}

// The arrow buttons' way to turn a page: the index, the start button and the tints are set here
// and the view is told to scroll. Should the view report this turn as well, turnedToPage sets the
// same state again. Beyond either end nothing changes.
void GameLevel::toPage(int index) {
    if (!isValidIndex(index)) {
        return;
    }
    currLevelIndex_ = index;
    startItem_->setEnabled(!checkIsLockWithIndex(index));
    levelPageView_->scrollToPage(index);
    setDarkLevelView(index - 1);
    setDarkLevelView(index + 1);
    resetDarkLevelView(index);
}

void GameLevel::toPrePage(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    toPage(currLevelIndex_ - 1);
}

void GameLevel::toNextPage(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    toPage(currLevelIndex_ + 1);
}

void GameLevel::toStart(engine::Ref* /*sender*/) {
    toGameHome();
}

void GameLevel::toGameHome() {
    startLevelAt(currLevelIndex_);
}

void GameLevel::touchLevelCard(int index) {
    startLevelAt(index);
}

// Shared by the start button and the cards, so a tapped neighbour card starts its own level and
// not the one in the middle. The click sounds even when nothing can be started.
void GameLevel::startLevelAt(int index) {
    TolvaSoundUtil::playSound(kClickSound);
    if (!isValidIndex(index)) {
        return;
    }
    const LevelInfo& level = levelInfoList_[static_cast<std::size_t>(index)];
    if (checkIsLock(level)) {
        showUnlockMessage();
        return;
    }
    // The level is handed over through the stored settings, which the battle scene reads when it
    // is made, so it has to be written before the scenes change. The number stored is the level's
    // own, not the card's index.
    UserDefaultUtil::setCurrPlayLevelID(level.levelNum);
    engine::Director::getInstance().replaceScene(GameLoad::createScene());
}

void GameLevel::showUnlockMessage() {
    // The box goes on the parent and not on this layer, so this must be in a scene by then.
    MessageBoxUtil::getInstance()->createMessageBox(getParent(), "", unlockMessage());
}

void GameLevel::toBack(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    showMainMenu();
}

void GameLevel::showMainMenu() {
    engine::Director::getInstance().replaceScene(GameMain::createScene());
}

void GameLevel::toSetting(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    SettingLayer* setting = SettingLayer::create();
    setting->setIsFromHome(false);
    // Added beside this layer, not inside it, with an order of its own so that it can lie above
    // the whole level choice.
    getParent()->addChild(setting, kSettingZOrder);
}

void GameLevel::toShop(engine::Ref* /*sender*/) {}

void GameLevel::updateValueUI() {
    // The counter exists only once menuCreate has run; a call before that does nothing. The number
    // is read from storage again, so the new amount must be stored before this is called.
    if (gemStoneLabel_) {
        gemStoneLabel_->setString(std::to_string(UserDefaultUtil::getUserGemStone()));
    }
}

void GameLevel::onEnter() {
    Layer::onEnter();
    // A battle left through its pause screen may have left the director paused.
    engine::Director::getInstance().resume();
}

void GameLevel::onExit() {
    // Loading happens in init and not in onEnter, so a layer that has left no longer has its
    // sheets; coming back takes a new one from createScene.
    unLoadSource();
    Layer::onExit();
}
