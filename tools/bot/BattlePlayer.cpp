/*
 * Plays one battle through the game's own screens by tapping them, and records how it went. play()
 * starts the level, steps the session until the battle's controls exist, then repeats one cycle
 * per tick: answer screens, sample, let the strategy move, step. Wave starts come in through event
 * listeners while the session steps, and finish() reads the result off the controls. The methods
 * share record_, and the spots that buildTower() finds unusable are kept so that view() can hide
 * them from the strategy. Scene objects are looked up afresh for each use, because the battle can
 * close between ticks.
 */
#include "tools/bot/BattlePlayer.h"

#include "app/LevelStart.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerKind.h"
#include "battle/TowerManager.h"
#include "battle/TowerOptionBuild.h"
#include "battle/TowerOptionLayer.h"
#include "battle/TowerOptionUpgrade.h"
#include "engine/base/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "scenes/GameHome.h"
#include "storage/UserDefaultUtil.h"
#include "tools/bot/BotSession.h"
#include "tools/bot/MapTouches.h"
#include "tools/bot/Strategy.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PromptLayer.h"
#include "ui/ReliveLayer.h"
#include "ui/SuccessLayer.h"

namespace {

using Outcome = HomeControllerLayer::Outcome;

// The loading scene and its fade take well under this.
constexpr int kTicksToReachBattle = 10 * 60;

// Looks at direct children only and returns the first of the type. A null parent gives null, so
// lookups can be chained without a test between them.
template <typename T>
T* childOf(engine::Node* parent) {
    if (!parent) {
        return nullptr;
    }
    for (const auto& child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child.get())) {
            return found;
        }
    }
    return nullptr;
}

GameHome* battle() {
    return childOf<GameHome>(engine::Director::getInstance().getRunningScene());
}

// Null while no battle is on screen, which is how the rest of the code tells whether one is open.
HomeControllerLayer* hud() {
    GameHome* home = battle();
    return home ? home->getHomeControllerLayer() : nullptr;
}

// The key of a spot in refusedSpots_. Floats are compared exactly, so both the insert and the
// lookup have to use the rectangle as the game's own list gives it.
std::pair<float, float> cornerOf(const engine::Rect& spot) {
    return {spot.origin.x, spot.origin.y};
}

engine::Vec2 centreOf(const engine::Rect& rect) {
    return {rect.getMidX(), rect.getMidY()};
}

}  // namespace

BattlePlayer::BattlePlayer(BotSession& session, const Strategy& strategy, Limits limits)
    : session_(session), strategy_(strategy), limits_(limits) {}

// The wave listeners capture this, so they must be gone before the player is.
BattlePlayer::~BattlePlayer() {
    listeners_.removeAll();
}

BattleRecord BattlePlayer::play(int levelNum) {
    record_ = BattleRecord{};
    record_.level = levelNum;
    record_.strategy = strategy_.name();
    if (!session_.isLaunched()) {
        return failed(session_.error());
    }
    // Set before the level starts, so that the battle opens with the tutorial taken as seen.
    UserDefaultUtil::setHavaShowGuide(true);
    if (!LevelStart::startOnFirstPage(levelNum)) {
        return failed("page 1 has no level " + std::to_string(levelNum) + " (it has " +
                      std::to_string(LevelStart::firstPageLevelCount()) + ")");
    }
    if (!reachBattle()) {
        return failed("the battle did not open");
    }
    // Ticks in the record count from here, which leaves the loading time out.
    startTick_ = session_.tick();
    record_.maxLife = hud()->getMaxLife();
    record_.totalWaves = GameManager::getInstance()->getCurrLevelMaxBatch();
    // No step is taken between reachBattle() and this call, so no wave can start unnoticed in
    // between.
    listenForWaves();
    // Running out of ticks is not an error: finish() then finds the battle neither won nor lost
    // and records it as unfinished.
    for (long t = 0; t <= limits_.maxTicks; ++t) {
        // Comes first in the cycle because a true result also means that the controls exist, which
        // sample() and the building of towers take for granted.
        if (!answerScreens()) {
            break;
        }
        // Tick 0 meets both conditions, so the first sample and the first decision come before any
        // step.
        if (t % limits_.ticksPerSample == 0) {
            sample();
        }
        if (t % limits_.ticksPerDecision == 0) {
            decide();
        }
        session_.step(1);
    }
    finish();
    return record_;
}

// The controls are tested before each step, so a battle that is already open costs no tick; the
// test after the loop catches one that opens on the last step.
bool BattlePlayer::reachBattle() {
    for (int t = 0; t < kTicksToReachBattle && !hud(); ++t) {
        session_.step(1);
    }
    return hud() != nullptr;
}

void BattlePlayer::listenForWaves() {
    // Wave 1 comes with the end of the count-down; the spawner announces the others.
    listeners_.on<GameEvents::MonsterBuild>(
        [this](const GameEvents::MonsterBuild&) { noteWaveStart(1); });
    listeners_.on<GameEvents::BatchChange>(
        [this](const GameEvents::BatchChange& event) { noteWaveStart(event.batchNum); });
}

void BattlePlayer::noteWaveStart(int wave) {
    HomeControllerLayer* controls = hud();
    // Only the next wave in line is taken: after three entries, wave 4 counts and a repeated 3 or
    // an early 5 is ignored. Entry i therefore stands for wave i + 1, as the report's tables
    // assume.
    if (!controls || wave != static_cast<int>(record_.waveStarts.size()) + 1) {
        return;
    }
    record_.waveStarts.push_back(
        {session_.tick() - startTick_, controls->getCurrLife(), controls->getCurrMoney()});
}

// Needs an open battle; both callers make sure of the controls first.
void BattlePlayer::sample() {
    HomeControllerLayer* controls = hud();
    record_.samples.push_back(
        {session_.tick() - startTick_, controls->getCurrLife(), controls->getCurrMoney()});
}

// Taps what the battle's screens ask for; false once the battle is decided.
bool BattlePlayer::answerScreens() {
    HomeControllerLayer* controls = hud();
    if (!controls) {
        return false;
    }
    if (PromptLayer* prompt = childOf<PromptLayer>(battle())) {
        BotSession::tap(prompt->getOkButton());
    }
    // The offer to revive is declined by closing its layer, so a battle is judged on its first set
    // of lives.
    if (controls->getOutcome() == Outcome::ReliveOffered) {
        if (ReliveLayer* relive = childOf<ReliveLayer>(controls)) {
            BotSession::tap(relive->getCloseButton());
        }
    }
    // The outcome is read again, since the tap above may have changed it. A pending offer counts
    // as undecided, which keeps the loop stepping until the game settles on a result.
    return controls->getOutcome() == Outcome::Playing ||
           controls->getOutcome() == Outcome::ReliveOffered;
}

// The view is rebuilt before each move, because the last one changed the gold and the towers. The
// turn ends when the strategy passes, a move fails or movesPerDecision is used up.
void BattlePlayer::decide() {
    for (int moves = 0; moves < limits_.movesPerDecision; ++moves) {
        const BattleView now = view();
        const BotMove move = strategy_.decide(now);
        if (move.kind == BotMove::Kind::None || !makeMove(move, now)) {
            return;
        }
    }
}

BattleView BattlePlayer::view() const {
    BattleView view;
    HomeControllerLayer* controls = hud();
    GameManager* game = GameManager::getInstance();
    view.gold = controls ? controls->getCurrMoney() : 0;
    view.life = controls ? controls->getCurrLife() : 0;
    view.maxLife = controls ? controls->getMaxLife() : 0;
    for (int kind = 0; kind < BattleView::kKinds; ++kind) {
        const TowerInfo first = game->getTowerInfo(kind, 1);
        const auto index = static_cast<std::size_t>(kind);
        view.buildPrice[index] = first.buildSpend;
        view.fireRange[index] = first.fireRange;
        // Only the kVenom tower depends on the level's setting; the other kinds are open on every
        // level.
        view.kindOpen[index] =
            kind != TowerKind::kVenom || game->getCurrLevelInfo().openTowerVenom != 0;
    }
    const int gradeMax = game->getCurrLevelTowerGradeMax();
    for (const engine::Rect& rect : game->getTowerRectVec()) {
        // Leaving out refused spots shifts the indexes, so a move's spot number is valid only for
        // the view it was chosen from. makeMove() is handed that same view for this reason.
        if (refusedSpots_.count(cornerOf(rect)) != 0) {
            continue;
        }
        BattleView::Spot spot;
        spot.rect = rect;
        if (const TowerBase* tower = TowerManager::getInstance()->getTowerInSpot(rect)) {
            const TowerInfo& info = tower->getCurrTowerInfo();
            spot.towerType = info.towerType;
            spot.grade = info.towerGrade;
            // A price of 0 marks a tower that cannot go higher: with a top grade of 3, grade 2
            // shows its price and grade 3 shows 0.
            spot.upgradePrice = info.towerGrade < gradeMax ? info.updateSpend : 0;
        }
        view.spots.push_back(spot);
    }
    // A level may use just one of the two paths; an empty one is left out, so strategies see only
    // paths with points.
    for (const auto& path : {game->getMonsterMovePosVec(), game->getMonsterMovePosVec2()}) {
        if (!path.empty()) {
            view.paths.push_back(path);
        }
    }
    return view;
}

bool BattlePlayer::makeMove(const BotMove& move, const BattleView& view) {
    // A spot number outside the view fails the move, which also ends the strategy's turn.
    if (move.spot < 0 || static_cast<std::size_t>(move.spot) >= view.spots.size()) {
        return false;
    }
    const engine::Rect& spot = view.spots[static_cast<std::size_t>(move.spot)].rect;
    if (move.kind == BotMove::Kind::Build) {
        const bool built = buildTower(spot, move.towerType);
        record_.towersBuilt += built ? 1 : 0;
        return built;
    }
    // Any kind but Build is handled as an upgrade here; decide() has already stopped at None.
    const bool upgraded = upgradeTower(spot);
    record_.towersUpgraded += upgraded ? 1 : 0;
    return upgraded;
}

bool BattlePlayer::buildTower(const engine::Rect& spot, int towerType) {
    TowerOptionLayer* options = battle()->getTowerOptionLayer();
    MapTouches::tapMapPoint(centreOf(spot));
    // A tap that opens no menu marks the spot as refused, so the strategy is not offered it again
    // and cannot spend every turn on it.
    if (!options->getBuildMenu()->isMenuOpen()) {
        refusedSpots_.insert(cornerOf(spot));
        return false;
    }
    BotSession::tap(options->getBuildMenu()->getTowerButton(towerType));
    // Success is read from the map, not from the tap: a tap that bought nothing leaves the spot
    // empty and is not counted as a tower built.
    return TowerManager::getInstance()->getTowerInSpot(spot) != nullptr;
}

bool BattlePlayer::upgradeTower(const engine::Rect& spot) {
    TowerBase* tower = TowerManager::getInstance()->getTowerInSpot(spot);
    if (!tower) {
        return false;
    }
    // Noted before the tap, as the comparison at the end is the only sign that the upgrade went
    // through.
    const int grade = tower->getCurrTowerInfo().towerGrade;
    TowerOptionLayer* options = battle()->getTowerOptionLayer();
    // Aims at the tower's own box, not at the spot it stands on.
    const engine::Rect box = tower->getBoundingBox();
    MapTouches::tapMapPoint(centreOf(box));
    if (!options->getUpgradeMenu()->isMenuOpen()) {
        return false;
    }
    BotSession::tap(options->getUpgradeMenu()->getUpgradeButton());
    return tower->getCurrTowerInfo().towerGrade > grade;
}

void BattlePlayer::finish() {
    // Removed first, so that nothing can add a wave start once the record is being closed.
    listeners_.removeAll();
    HomeControllerLayer* controls = hud();
    // Set before the controls are tested, so a battle that closed early still has its length on
    // record.
    record_.ticks = session_.tick() - startTick_;
    if (!controls) {
        record_.outcome = BattleRecord::Outcome::Failed;
        record_.error = "the battle closed before it was decided";
        return;
    }
    record_.livesLeft = controls->getCurrLife();
    // Adds a closing sample, so the curves run to the battle's end, unless one was already taken
    // at this very tick.
    if (record_.samples.empty() || record_.samples.back().tick != record_.ticks) {
        sample();
    }
    switch (controls->getOutcome()) {
        case Outcome::Won:
            record_.outcome = BattleRecord::Outcome::Won;
            // The stars are shown by the success layer, so they are read from there; without that
            // layer the record keeps its initial value.
            if (const SuccessLayer* success = childOf<SuccessLayer>(controls)) {
                record_.stars = success->getReward().stars;
            }
            break;
        case Outcome::Lost:
            record_.outcome = BattleRecord::Outcome::Lost;
            break;
        // Reached when the ticks ran out while the battle was still being played or a revive was
        // on offer.
        default:
            record_.outcome = BattleRecord::Outcome::Unfinished;
            break;
    }
}

// Ends a run that never got as far as a battle; the level and strategy set earlier stay in the
// record, so the report can still place it.
BattleRecord BattlePlayer::failed(const std::string& why) {
    record_.outcome = BattleRecord::Outcome::Failed;
    record_.error = why;
    return record_;
}
