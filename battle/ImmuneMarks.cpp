/*
 * Shows one reusable mark above each living monster that some tower has in range but cannot
 * attack. A scheduled refresh sorts the built towers by kind, tests the monsters against those
 * lists, takes marks from this node's own children and hides the surplus. The lists hold plain
 * pointers and are emptied before refresh returns, so the range test has an answer only while
 * refresh runs. Since the children serve as the pool of marks, nothing else may be added under
 * this node.
 */
#include "battle/ImmuneMarks.h"

#include <algorithm>

#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerKind.h"
#include "battle/TowerManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/OutlinedLabel.h"
#include "util/GameFont.h"
#include "util/LanguageText.h"
#include "util/PlanningTexts.h"

namespace {

constexpr float kFontSize = 15;
constexpr engine::Color3B kMarkColour{120, 190, 255};
// Over the monster's head, clear of its health bar.
constexpr float kRaise = 0.4f;

}  // namespace

ImmuneMarks* ImmuneMarks::create() {
    return engine::createAutoreleased<ImmuneMarks>();
}

bool ImmuneMarks::init() {
    if (!Node::init()) {
        return false;
    }
    schedule([this](float /*dt*/) { refresh(); }, kRefreshSeconds, "refreshImmuneMarks");
    return true;
}

bool ImmuneMarks::isIgnoredByATower(MonsterBase& monster) const {
    // A dead monster stays registered until its death animation ends, so it has to be ruled out
    // here.
    if (monster.getIsDead()) {
        return false;
    }
    // Only towers of the kinds that cannot attack it can let it walk by; most monsters every
    // built kind attacks, and no tower's range need be looked at for them.
    const unsigned kinds = kindsThatCannotAttack(monster.getCurrMonsterInfo());
    for (std::size_t kind = 0; kind < towersByKind_.size(); ++kind) {
        if ((kinds & kindBit(static_cast<int>(kind))) == 0) {
            continue;
        }
        for (const TowerBase* tower : towersByKind_[kind]) {
            if (tower->isInAtkTargetRange(monster.getPosition())) {
                return true;
            }
        }
    }
    return false;
}

engine::Node* ImmuneMarks::markAt(int index) {
    const auto& marks = getChildren();
    // Existing marks are reused by child index and a new one goes on the end, so indices must be
    // asked for in order from 0. With three marks and five ignored monsters, 0 to 2 are reused
    // while 3 and 4 are created.
    if (static_cast<std::size_t>(index) < marks.size()) {
        return marks[static_cast<std::size_t>(index)].get();
    }
    engine::Label* mark = engine::OutlinedLabel::create(LanguageText::pick(PlanningTexts::kImmune),
                                                        GameFont::kBattleNumbers, kFontSize);
    mark->setColor(kMarkColour);
    addChild(mark);
    return mark;
}

int ImmuneMarks::kindIndex(int towerType) {
    // A tower of no known kind attacks nothing.
    return TowerKind::isKnown(towerType) ? towerType : TowerKind::kCount;
}

unsigned ImmuneMarks::kindBit(int towerType) {
    // Each kind needs its own bit, plus one for unknown kinds, so kCount must stay below the
    // number of bits in an unsigned.
    return 1u << kindIndex(towerType);
}

unsigned ImmuneMarks::kindsThatCannotAttack(const MonsterInfo& monster) {
    // Starts from the bit for unknown kinds, so those towers count as unable to attack whatever
    // the monster is.
    unsigned kinds = kindBit(-1);
    for (int kind = 0; kind < TowerKind::kCount; ++kind) {
        if (!TowerKind::mayAttack(kind, monster)) {
            kinds |= kindBit(kind);
        }
    }
    return kinds;
}

void ImmuneMarks::refresh() {
    for (const auto& tower : TowerManager::getInstance()->getTowerVec()) {
        towersByKind_[static_cast<std::size_t>(kindIndex(tower->getCurrTowerInfo().towerType))]
            .push_back(tower.get());
    }
    int shown = 0;
    for (const auto& monster : MonsterManager::getInstance()->getMonsterVec()) {
        if (!isIgnoredByATower(*monster)) {
            continue;
        }
        engine::Node* mark = markAt(shown++);
        const float height = monster->getBoundingBox().size.height;
        // The monster's position is the centre of its picture: at a height of 50 the mark sits 20
        // above it, 5 below the top edge. The position is copied unconverted, so this node must
        // share the monsters' coordinate space.
        mark->setPosition(monster->getPosition() + engine::Vec2(0, height * kRaise));
        mark->setVisible(true);
    }
    const auto& marks = getChildren();
    // Marks left over from a busier refresh are hidden rather than removed, ready for the next
    // one.
    for (std::size_t index = static_cast<std::size_t>(shown); index < marks.size(); ++index) {
        marks[index]->setVisible(false);
    }
    shown_ = shown;
    // Kept for their room only: the towers may go before the next refresh.
    for (auto& towers : towersByKind_) {
        towers.clear();
    }
}
