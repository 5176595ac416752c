/*
 * Draws the look at the coming wave as a header line with optional rows beneath it, hung down and
 * to the left from the node's own position. The lasting parts (plate, header, row container,
 * button) are built once in init. After that, refresh reads the game and the standing towers into
 * the stored preview, and layout turns that stored state into sizes, texts and rows. Because
 * layout reads only stored state, toggle can open or close the panel without asking the game
 * again.
 */
#include "ui/NextWavePanel.h"

#include <algorithm>
#include <vector>

#include "battle/FrameNaming.h"
#include "battle/GameManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerKind.h"
#include "battle/TowerManager.h"
#include "battle/TowerOptionWidgets.h"
#include "battle/TowerRoles.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/OutlinedLabel.h"
#include "engine/scene/Sprite.h"
#include "util/GameFont.h"
#include "util/LanguageText.h"
#include "util/PlanningTexts.h"

namespace {

constexpr engine::Color4B kPlateColour{52, 34, 18, 210};
constexpr engine::Color3B kWarningColour{255, 120, 90};
constexpr engine::Color3B kPlainColour{255, 255, 255};
constexpr float kFontSize = 17;
constexpr float kIconHeight = 34;
constexpr float kPadding = 8;

// One entry per tower standing, so a type built twice appears twice; missingTowers thins the list
// out itself.
std::vector<int> builtTowerTypes() {
    std::vector<int> types;
    for (const auto& tower : TowerManager::getInstance()->getTowerVec()) {
        types.push_back(tower->getCurrTowerInfo().towerType);
    }
    return types;
}

// The kinds of tower built that cannot hit `monster`, each once, by name.
std::string missingTowers(const MonsterInfo& monster) {
    std::vector<int> kinds = builtTowerTypes();
    // std::unique drops only equal neighbours, so the types are sorted first: 3, 1, 3 becomes 1,
    // 3, 3 and then 1, 3.
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    std::string names;
    for (int towerType : kinds) {
        if (!TowerKind::mayAttack(towerType, monster)) {
            // The separator goes in front of each name but the first, so the list never starts or
            // ends with one. With no missing tower the result is empty.
            names += (names.empty() ? "" : LanguageText::pick(PlanningTexts::kNameSeparator)) +
                     LanguageText::pick(TowerRoles::nameOf(towerType));
        }
    }
    return names;
}

}  // namespace

NextWavePanel* NextWavePanel::create() {
    return engine::createAutoreleased<NextWavePanel>();
}

bool NextWavePanel::init() {
    if (!Node::init()) {
        return false;
    }
    plate_ = engine::LayerColor::create(kPlateColour);
    addChild(plate_);
    header_ = engine::OutlinedLabel::create("", GameFont::kBattleNumbers, kFontSize);
    // Anchored at its left middle, so the text grows to the right from a fixed point whatever its
    // length.
    header_->setAnchorPoint({0, 0.5f});
    addChild(header_);
    rows_ = engine::Node::create();
    addChild(rows_);
    toggleButton_ =
        TowerOptionWidgets::createClearButton({kWidth, kLineHeight}, [this] { toggle(); });
    auto* menu = engine::Menu::create();
    // At the origin, so that the button's position counts in the panel's own coordinates.
    menu->setPosition(0, 0);
    menu->addChild(toggleButton_);
    addChild(menu);
    // Fills the panel at once; the scheduled refresh first comes after an interval.
    refresh();
    schedule([this](float /*dt*/) { refresh(); }, kRefreshSeconds, "refreshNextWave");
    return true;
}

void NextWavePanel::refresh() {
    GameManager* game = GameManager::getInstance();
    // While wave 4 of 10 is played this gives 5. During wave 10 it gives 11, which is past the
    // maximum and sets lastWave_.
    shownBatch_ = game->getCurrLevelBatch() + 1;
    lastWave_ = shownBatch_ > game->getCurrLevelMaxBatch();
    // After the last wave a default-made preview takes the place of the old one, so the rows of
    // the wave now playing do not stay on show.
    preview_ = lastWave_ ? WavePreview{}
                         : WavePreview::of(game->getCurrLevelMonsterList(), shownBatch_,
                                           game->getCurrMonsterList(), builtTowerTypes());
    layout();
}

void NextWavePanel::toggle() {
    open_ = !open_;
    layout();
}

bool NextWavePanel::someKindEscapes() const {
    const auto& kinds = preview_.getKinds();
    return std::any_of(kinds.begin(), kinds.end(),
                       [](const WavePreview::Kind& kind) { return kind.escapesSomeTower; });
}

// A boss warning wins over the mark for towers that cannot hit. The mark is added only while the
// panel is closed, since the open rows carry their own.
std::string NextWavePanel::headerText() const {
    if (lastWave_) {
        return LanguageText::pick(PlanningTexts::kNoNextWave);
    }
    std::string text =
        LanguageText::pick(open_ ? PlanningTexts::kNextWaveOpen : PlanningTexts::kNextWave,
                           {std::to_string(shownBatch_)});
    if (preview_.hasBoss()) {
        text += " " + LanguageText::pick(PlanningTexts::kBossWarning);
    } else if (!open_ && someKindEscapes()) {
        text += "  ×";
    }
    return text;
}

void NextWavePanel::layout() {
    // Rows are rebuilt rather than updated, so no pointer to one may be kept across a layout.
    rows_->removeAllChildren();
    float height = kLineHeight;
    if (open_) {
        for (const WavePreview::Kind& kind : preview_.getKinds()) {
            addRow(kind, -height);
            height += kRowHeight;
        }
    }
    // The panel hangs down from its position, its right edge on it.
    plate_->setContentSize({kWidth, height});
    // With three kinds and the panel open, the height is 30 + 3 × 40 = 150 and the rows start at
    // -30, -70 and -110. The plate then sits at (-290, -150).
    plate_->setPosition(-kWidth, -height);
    header_->setString(headerText());
    header_->setColor(preview_.hasBoss() ? kWarningColour : kPlainColour);
    header_->setPosition(-kWidth + kPadding, -kLineHeight / 2);
    // Centred on the header line, whose size it has, so a tap on a row below does not toggle the
    // panel.
    toggleButton_->setPosition(-kWidth / 2, -kLineHeight / 2);
}

// `top` is the row's upper edge, zero or below as the panel hangs down: a top of -30 puts the
// row's middle at -50.
void NextWavePanel::addRow(const WavePreview::Kind& kind, float top) {
    const MonsterInfo& monster = kind.monster;
    const float middle = top - kRowHeight / 2;
    auto* icon = engine::Sprite::createWithSpriteFrameName(
        FrameNaming::firstFrameName(monster.monsterImage, monster.monsterImageNum));
    const float iconHeight = icon->getContentSize().height;
    // Guards the division against a picture without height. A picture 68 high is scaled by 0.5,
    // its width along with it.
    if (iconHeight > 0) {
        icon->setScale(kIconHeight / iconHeight);
    }
    icon->setPosition(-kWidth + kPadding + kIconHeight / 2, middle);
    rows_->addChild(icon);
    std::string text = monster.monsterName + " ×" + std::to_string(kind.count);
    if (kind.escapesSomeTower) {
        text += "  " + LanguageText::pick(PlanningTexts::kPartlyImmune, {missingTowers(monster)});
    }
    auto* label = engine::OutlinedLabel::create(text, GameFont::kBattleNumbers, kFontSize);
    label->setAnchorPoint({0, 0.5f});
    // The icon is reckoned as a square of 34 with padding on both sides, so the text starts at
    // -290 + 16 + 34 = -240 in each row.
    label->setPosition(-kWidth + 2 * kPadding + kIconHeight, middle);
    if (kind.escapesSomeTower || monster.isBoss != 0) {
        label->setColor(kWarningColour);
    }
    rows_->addChild(label);
}
