/*
 * Settles a won level and shows the result. Everything happens on creation: the stars are stored
 * and the gems paid while the screen is being built, so neither depends on which button is pressed
 * later. One table of reward steps drives both the payout and the texts that explain it. The
 * level's numbers come from the game manager, and positions are factors of the sizes of pictures
 * placed earlier, which fixes the order of building. Two buttons close the screen and move the
 * game on; the third opens the share popup on top of it.
 */
#include "ui/SuccessLayer.h"

#include <algorithm>
#include <string>

#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/OutlinedLabel.h"
#include "engine/scene/Sprite.h"
#include "storage/UserDefaultUtil.h"
#include "ui/BattleSummaryCard.h"
#include "ui/ShareLayer.h"
#include "util/Config.h"
#include "util/GameFont.h"
#include "util/LanguageText.h"
#include "util/NumberText.h"
#include "util/PlanningTexts.h"
#include "util/ScreenTexts.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr float kFontSize = 22;
constexpr float kRewardFontSize = 28;
// Where each star lands, by factors of its width (x, from the middle) and of the panel's
// height (y, from the panel's centre).
struct StarPlace {
    double xFactor;
    double yFactor;
};
constexpr StarPlace kStarPlaces[SuccessLayer::kMaxStars] = {
    {-0.97, 0.158}, {0.05, 0.167}, {1.056, 0.157}};
// A star flies in from up and to the left of its place.
constexpr float kStarStartOffset = 50;
// Above this share of the page the text boasts of the players beaten.
constexpr float kBoastFrom = 60;
// Over the victory panel and its buttons.
constexpr int kShareZOrder = 3;

struct RewardStep {
    float fromPercent;
    SuccessLayer::Reward reward;
};
// Highest step first, because rewardFor takes the first one that fits; with 40 in front, full life
// would earn a single star. Star counts must differ, as lifePercentFor looks a step up by them,
// and must not exceed kMaxStars, the size of kStarPlaces. Percentages should be whole, since the
// texts cut off any fraction.
constexpr RewardStep kRewardSteps[] = {{90, {3, 6}}, {70, {2, 2}}, {40, {1, 1}}};

}  // namespace

SuccessLayer* SuccessLayer::create() {
    return engine::createAutoreleased<SuccessLayer>();
}

// The sheet has to be loaded before menuCreate asks for its frames. If the shade fails, the method
// returns before anything is stored or paid.
bool SuccessLayer::init() {
    if (!initShade()) {
        return false;
    }
    preLoadSource();
    menuCreate();
    swallowTouches();
    return true;
}

void SuccessLayer::preLoadSource() {
    loadSheet(languageSheet("success", "success"));
}

void SuccessLayer::unLoadSource() {
    unloadSheet();
}

// The inverse of rewardFor over the same table: 2 stars give 70, while 0 or 4 match no step and
// give 0.
int SuccessLayer::lifePercentFor(int stars) {
    for (const RewardStep& step : kRewardSteps) {
        if (step.reward.stars == stars) {
            return static_cast<int>(step.fromPercent);
        }
    }
    return 0;
}

// Each bound is inclusive. With 30 of 40 life left the share is 75 percent, which misses 90 but
// reaches 70: 2 stars and 2 gems. With 3 of 8 it is 37.5, below the lowest step, so the reward
// stays at zero. The casts matter, as whole-number division would give 0 for anything short of
// full life.
SuccessLayer::Reward SuccessLayer::rewardFor(int life, int maxLife) {
    if (maxLife <= 0) {
        return {};
    }
    const float percent = static_cast<float>(life) / static_cast<float>(maxLife) * 100.0f;
    for (const RewardStep& step : kRewardSteps) {
        if (percent >= step.fromPercent) {
            return step.reward;
        }
    }
    return {};
}

// Built from the reward table, so the rule shown to the player follows a change of the steps. The
// separator goes in only once there is text before it, and the joined steps then fill a single gap
// in the rule sentence.
std::string SuccessLayer::starRuleText(const std::string& language) {
    const std::string separator = LanguageText::pickFor(language, PlanningTexts::kNameSeparator);
    std::string steps;
    for (const RewardStep& step : kRewardSteps) {
        const std::string stars = std::to_string(step.reward.stars);
        const std::string percent = std::to_string(static_cast<int>(step.fromPercent));
        steps += (steps.empty() ? "" : separator) +
                 LanguageText::pickFor(language, PlanningTexts::kStarStep, {stars, percent});
    }
    return LanguageText::pickFor(language, PlanningTexts::kStarRule, {steps});
}

std::string SuccessLayer::shareTextFor(const std::string& language, int levelNum, int maxLevelNum) {
    const float share =
        maxLevelNum == 0 ? 0.0f : static_cast<float>(levelNum) / static_cast<float>(maxLevelNum);
    // The factor is 99.99 so that even the last level never claims 100 percent. It also shifts the
    // boast slightly: level 12 of 20 gives 59.994 and still gets the plain text, while level 13
    // gives about 64.99 and boasts. A page without levels counts as 0 and gets the plain text.
    const float percent = static_cast<float>(static_cast<double>(share) * 99.99);
    const std::string level = std::to_string(levelNum);
    const std::string title = LanguageText::pickFor(language, ScreenTexts::kGameTitle);
    if (percent < kBoastFrom) {
        return LanguageText::pickFor(language, ScreenTexts::kShareLevelReached, {title, level});
    }
    const std::string beaten = NumberText::fromFixed(percent, 2);
    return LanguageText::pickFor(language, ScreenTexts::kShareLevelBeaten, {title, level, beaten});
}

std::string SuccessLayer::rewardTextFor(const std::string& language, int gems) {
    return LanguageText::pickFor(language, ScreenTexts::kRewardGems, {NumberText::fromInt(gems)});
}

// Taken while the won level is still the current one; toShare later passes on this stored text.
void SuccessLayer::setShareTextInfo() {
    GameManager* game = GameManager::getInstance();
    setShareText(shareTextFor(TolvaCommentUtil::getLanguageType(), game->getCurrLevelNum(),
                              game->getMaxLevelNum()));
}

// The order carries data: the buttons need the panel, the labels measure by the select-level
// button, the card is placed by the panel, and payGems pays what awardStars has worked out. Run it
// once per screen, since another call would pay the gems again.
void SuccessLayer::menuCreate() {
    setShareTextInfo();
    TolvaSoundUtil::pauseMusic();
    TolvaSoundUtil::playSound(kSoundSuccess);
    panel_ = addPicture("success_bg.png", {visibleSize_.width / 2, visibleSize_.height / 2}, 0);
    createButtons();
    createLabels();
    summaryCard_ = BattleSummaryCard::addUnder(*this, *panel_);
    awardStars();
    payGems();
}

// Each lower button is shifted by 0.6 of its own width, so at 200 wide its centre is 120 from the
// middle and a gap of 20 remains on its side. The share button stands on the screen's bottom edge,
// half its height up.
void SuccessLayer::createButtons() {
    const double middle = visibleSize_.width / 2;
    const float buttonY = offset(panel_->getPositionY(), -0.28, panel_->getContentSize().height);
    menu(1);
    selectLevelButton_ = addFrameButton("success_select_level.png", "success_select_level_on.png",
                                        [this](engine::Ref* sender) { toSelectLevel(sender); });
    selectLevelButton_->setPosition(
        offset(middle, -0.6, selectLevelButton_->getContentSize().width), buttonY);
    continueButton_ = addFrameButton("success_contiue.png", "success_contiue_on.png",
                                     [this](engine::Ref* sender) { toNextLevel(sender); });
    continueButton_->setPosition(offset(middle, 0.6, continueButton_->getContentSize().width),
                                 buttonY);
    shareButton_ = addFrameButton("success_share2.png", "success_share2_on.png",
                                  [this](engine::Ref* sender) { toShare(sender); });
    shareButton_->setPosition(static_cast<float>(middle),
                              offset(0, 0.5, shareButton_->getContentSize().height));
}

void SuccessLayer::createLabels() {
    GameManager* game = GameManager::getInstance();
    const std::string language = TolvaCommentUtil::getLanguageType();
    const double middle = visibleSize_.width / 2;
    const double by = panel_->getPositionY();
    const double bh = panel_->getContentSize().height;
    const double sw = selectLevelButton_->getContentSize().width;

    // Horizontal shifts are measured in widths of the select-level button, vertical ones in
    // heights of the panel. The wave text differs by language: English centres it over the
    // continue button's x, and LANGUAGE_TW nudges it slightly.
    engine::Vec2 waveAt(offset(middle, 0.38, sw), offset(by, -0.122, bh));
    if (language == TolvaCommentUtil::LANGUAGE_EN) {
        waveAt.x = continueButton_->getPositionX();
    } else if (language == TolvaCommentUtil::LANGUAGE_TW) {
        waveAt = {offset(middle, 0.4, sw), offset(by, -0.12, bh)};
    }
    // A negative batch number is shown as 0 waves played.
    const int played = std::max(game->getCurrLevelBatch(), 0);
    waveLabel_ =
        addLabel(waveCountText(played, game->getCurrLevelMaxBatch()), kFontSize, waveAt, 2);
    levelLabel_ = addBoxedLabel(std::to_string(game->getCurrLevelNum()), kFontSize,
                                static_cast<float>(0.2 * sw),
                                {offset(middle, -0.28, sw), offset(by, -0.122, bh)}, 2);
}

// The result is stored before any star flies, so leaving early does not lose it. Without stars the
// loop adds nothing, and no landing pauses the director.
void SuccessLayer::awardStars() {
    GameManager* game = GameManager::getInstance();
    reward_ = rewardFor(game->getCurrLevelLife(), game->getCurrLevelMaxLife());
    UserDefaultUtil::setUserLevelStar(game->getCurrPageId(), game->getCurrLevelNum(),
                                      reward_.stars);
    for (int place = 1; place <= reward_.stars; ++place) {
        addStar(place, reward_.stars);
    }
}

// `place` counts from 1 and picks both the picture and the entry at place - 1. All stars set off
// together but fly 0.3, 0.6 and 0.9 seconds, so they land from left to right. For the first star,
// 100 wide on a panel 500 high, the landing point is 97 left of the middle and 79 above the
// panel's centre.
void SuccessLayer::addStar(int place, int count) {
    auto* star =
        engine::Sprite::createWithSpriteFrameName("success_star_" + std::to_string(place) + ".png");
    const StarPlace& where = kStarPlaces[place - 1];
    const engine::Vec2 landing(
        offset(visibleSize_.width / 2, where.xFactor, star->getContentSize().width),
        offset(panel_->getPositionY(), where.yFactor, panel_->getContentSize().height));
    star->setPosition(landing + engine::Vec2(-kStarStartOffset, kStarStartOffset));
    star->runAction(engine::Sequence::create(
        engine::MoveTo::create(static_cast<float>(place) * kStarFlightStep, landing),
        engine::CallFunc::create([star, landing, last = place == count] {
            star->setPosition(landing);
            // Only the star with the longest flight pauses the director; a pause at an earlier
            // landing would stop the others in mid-air.
            if (last) {
                engine::Director::getInstance().pause();
            }
        })));
    addChild(star, 0);
    stars_.push_back(star);
}

// Relies on reward_ from awardStars; before that it holds zeros. A win without stars still shows
// the line, with 0 gems.
void SuccessLayer::payGems() {
    UserDefaultUtil::addUserGemStone(reward_.gems);
    rewardLabel_ = engine::OutlinedLabel::create(
        rewardTextFor(TolvaCommentUtil::getLanguageType(), reward_.gems), GameFont::kBattleNumbers,
        kRewardFontSize);
    rewardLabel_->setHorizontalAlignment(engine::TextAlignment::Left);
    rewardLabel_->setPosition(visibleSize_.width / 2, panel_->getPositionY());
    addChild(rewardLabel_, 2);
}

void SuccessLayer::onExit() {
    unLoadSource();
    ModalScreenLayer::onExit();
}

void SuccessLayer::toSelectLevel(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    close();
    // Lifts the pause that menuCreate put on the music; toNextLevel starts the battle track
    // instead.
    TolvaSoundUtil::resumeMusic();
    goToLevelSelection();
}

void SuccessLayer::toNextLevel(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    close();
    GameManager* game = GameManager::getInstance();
    // Level 9 of 10 starts the next level with battle music; level 10 of 10 reports the page as
    // finished and starts no music here.
    if (game->getCurrLevelNum() < game->getMaxLevelNum()) {
        GameEvents::send(GameEvents::NextLevelStartGame{});
        TolvaSoundUtil::playMusic(kMusicBattle);
    } else {
        GameEvents::send(GameEvents::GameStatusChange{GameEvents::GameStatus::PageFinished});
    }
}

void SuccessLayer::toShare(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    ShareLayer* share = ShareLayer::create();
    share->setShareXY(true);
    share->setShareText(shareText_);
    // Has to follow setShareXY, which decides where the panel goes. As a child of this screen, the
    // popup also goes away with it.
    share->shareUICreate();
    addChild(share, kShareZOrder);
}
