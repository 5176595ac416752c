/*
 * Joins the battle's tally and the star rule into one text and puts it on a card below a result
 * screen's panel.
 */
#include "ui/BattleSummaryCard.h"

#include "battle/BattleTally.h"
#include "battle/GameManager.h"
#include "battle/InfoCard.h"
#include "battle/LevelCounters.h"
#include "engine/scene/Node.h"
#include "ui/SuccessLayer.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr float kGap = 6;
constexpr int kOverPanel = 2;

}  // namespace

std::string BattleSummaryCard::textFor(const BattleTally& tally, const std::string& language) {
    return tally.summaryText(language) + "\n" + SuccessLayer::starRuleText(language);
}

InfoCard* BattleSummaryCard::addUnder(engine::Node& screen, const engine::Node& panel) {
    const LevelCounters* counters = GameManager::getInstance()->getLevelCounters();
    // Without level counters the card shows a default tally, so the screen still gets its card.
    const BattleTally tally = counters ? counters->getBattleTally() : BattleTally{};
    InfoCard* card = InfoCard::create(kWidth);
    card->setText(textFor(tally, TolvaCommentUtil::getLanguageType()));
    const engine::Rect box = panel.getBoundingBox();
    // Half the card's width is taken off to centre it: a panel whose middle is at x 480 gives 480
    // - 260 = 220.
    card->setPosition(box.getMidX() - kWidth / 2,
                      box.getMinY() - kGap - card->getCardSize().height);
    screen.addChild(card, kOverPanel);
    return card;
}
