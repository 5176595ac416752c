/*
 * Drives one battle from level start to a filled-in BattleRecord by stepping the session one tick
 * at a time. After the set-up, each pass of the loop in play answers pop-up screens, takes a
 * sample and asks for moves when those are due, then steps the clock. A decision turns game state
 * into a BattleView, hands it to the strategy and carries out the returned move as taps, whose
 * success is read back from the game's own state. Event listeners add wave starts to the same
 * record meanwhile, and finish closes it with the outcome, damage and standing towers.
 */
#include "tools/bot/BattlePlayer.h"

#include "app/LevelStart.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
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
#include "tools/bot/OneKindStrategy.h"
#include "tools/bot/PathGeometry.h"
#include "tools/bot/Strategy.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PromptLayer.h"
#include "ui/ReliveLayer.h"
#include "ui/SuccessLayer.h"

namespace {

using Outcome = HomeControllerLayer::Outcome;

// The loading scene and its fade take well under this.
constexpr int kTicksToReachBattle = 10 * 60;

// Looks through the direct children only and returns the first of type T, or null if there is
// none. A null parent also gives null, so lookups can be chained without a check between them.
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

// Null whenever the running scene has no GameHome child, as while the loading scene is still up.
GameHome* battle() {
    return childOf<GameHome>(engine::Director::getInstance().getRunningScene());
}

// Looked up afresh by each caller instead of being kept, because the battle scene can go away
// between two ticks. Null means no battle is open.
HomeControllerLayer* hud() {
    GameHome* home = battle();
    return home ? home->getHomeControllerLayer() : nullptr;
}

// The key of a spot in refusedSpots_. The floats are compared exactly, which works because both
// the insertion and the lookup use unmodified copies of the rectangles the game lists.
std::pair<float, float> cornerOf(const engine::Rect& spot) {
    return {spot.origin.x, spot.origin.y};
}

engine::Vec2 centreOf(const engine::Rect& rect) {
    return {rect.getMidX(), rect.getMidY()};
}

}  // namespace

BattlePlayer::BattlePlayer(BotSession& session, const Strategy& strategy, Limits limits)
    : session_(session), strategy_(strategy), limits_(limits) {}

// The callbacks capture this, so none may stay registered once the player is gone.
BattlePlayer::~BattlePlayer() {
    listeners_.removeAll();
}

// Returns a Failed record with a reason if the session, the level or the battle scene does not
// come up; otherwise it plays until the battle is decided or the tick limit runs out.
BattleRecord BattlePlayer::play(int levelNum) {
    record_ = BattleRecord{};
    record_.level = levelNum;
    record_.strategy = strategy_.name();
    if (!session_.isLaunched()) {
        return failed(session_.error());
    }
    UserDefaultUtil::setHavaShowGuide(true);
    if (!LevelStart::startOnFirstPage(levelNum)) {
        return failed("page 1 has no level " + std::to_string(levelNum) + " (it has " +
                      std::to_string(LevelStart::firstPageLevelCount()) + ")");
    }
    if (!reachBattle()) {
        return failed("the battle did not open");
    }
    // The baselines come before the listeners and the loop: wave and sample ticks are counted from
    // startTick_, and the damage tally is compared with this snapshot at the end, so hits counted
    // before this battle are not credited to it.
    startTick_ = session_.tick();
    record_.maxLife = hud()->getMaxLife();
    record_.totalWaves = GameManager::getInstance()->getCurrLevelMaxBatch();
    damageAtStart_ = GameManager::getInstance()->getDamageTally().all();
    listenForWaves();
    // Screens come first because the steps below need an open, undecided battle. Sampling precedes
    // deciding, so a sample shows the gold before that tick's purchases. With the default limits,
    // tick 0 both samples and decides, tick 30 only decides, and tick 60 does both again.
    for (long t = 0; t <= limits_.maxTicks; ++t) {
        if (!answerScreens()) {
            break;
        }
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

// Steps until the HUD exists, for at most 600 ticks, and takes no step if it is already there. The
// last check also covers a HUD that appears on the final step.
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

// Accepts only the next wave in sequence, so waveStarts[i] is wave i + 1. With two waves noted
// only wave 3 is taken; a repeated MonsterBuild asks for wave 1 again and is ignored.
void BattlePlayer::noteWaveStart(int wave) {
    HomeControllerLayer* controls = hud();
    if (!controls || wave != static_cast<int>(record_.waveStarts.size()) + 1) {
        return;
    }
    record_.waveStarts.push_back(
        {session_.tick() - startTick_, controls->getCurrLife(), controls->getCurrMoney()});
}

// Needs an open HUD: play calls it after answerScreens has returned true, and finish after its own
// null check.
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
    // The offer can be up before its layer is found among the children; then nothing is tapped,
    // and the next tick tries again.
    if (controls->getOutcome() == Outcome::ReliveOffered) {
        if (ReliveLayer* relive = childOf<ReliveLayer>(controls)) {
            BotSession::tap(relive->getCloseButton());
        }
    }
    // The outcome is read again after the tap, so a refusal that takes effect at once ends the
    // loop in this same tick. While the offer stands, the battle still counts as undecided.
    return controls->getOutcome() == Outcome::Playing ||
           controls->getOutcome() == Outcome::ReliveOffered;
}

// The view is rebuilt for each move, since the previous one may have changed the gold, the towers
// or the list of usable spots. A move that fails ends the round, and the strategy is asked again
// at the next decision tick.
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
        // Every kind but venom is open on all levels; venom needs the level's own flag.
        view.kindOpen[index] =
            kind != TowerKind::kVenom || game->getCurrLevelInfo().openTowerVenom != 0;
    }
    const int gradeMax = game->getCurrLevelTowerGradeMax();
    for (int kind = 0; kind < BattleView::kKinds; ++kind) {
        for (int grade = 1; grade <= gradeMax; ++grade) {
            const TowerInfo info = game->getTowerInfo(kind, grade);
            const TowerInfo below = game->getTowerInfo(kind, grade - 1);
            // A grade's price is what it costs to reach it: grade 1 costs the build price, while
            // grade 3 costs the updateSpend stored with grade 2. Grade g sits at index g - 1.
            view.grades[static_cast<std::size_t>(kind)].push_back(
                {grade == 1 ? info.buildSpend : below.updateSpend, info.fireRange, info.attackValue,
                 info.fireSpaceTimer, info.delaySpeedPer, info.delaySpeedTimer});
        }
    }
    for (const engine::Rect& rect : game->getTowerRectVec()) {
        // Leaving out refused spots shifts the indices of those after them, so a spot index is
        // valid only for the view it was chosen from.
        if (refusedSpots_.count(cornerOf(rect)) != 0) {
            continue;
        }
        BattleView::Spot spot;
        spot.rect = rect;
        if (const TowerBase* tower = TowerManager::getInstance()->getTowerInSpot(rect)) {
            const TowerInfo& info = tower->getCurrTowerInfo();
            spot.towerType = info.towerType;
            spot.grade = info.towerGrade;
            // Zero stands for a tower already at the level's top grade, which has no upgrade to
            // buy.
            spot.upgradePrice = info.towerGrade < gradeMax ? info.updateSpend : 0;
        }
        view.spots.push_back(spot);
    }
    for (const auto& path : {game->getMonsterMovePosVec(), game->getMonsterMovePosVec2()}) {
        // A level with a single route gives one path here, not a second empty one.
        if (!path.empty()) {
            view.paths.push_back(path);
        }
    }
    viewWaves(view);
    viewMonsters(view);
    viewSkills(view);
    return view;
}

namespace {

// Indexed by tower kind. Waves to come and monsters on the map both use it, so a strategy can
// judge them by the same rule.
std::array<bool, BattleView::kKinds> kindsThatHurt(const MonsterInfo& monster) {
    std::array<bool, BattleView::kKinds> hurt{};
    for (int kind = 0; kind < BattleView::kKinds; ++kind) {
        hurt[static_cast<std::size_t>(kind)] = TowerKind::mayAttack(kind, monster);
    }
    return hurt;
}

const MonsterInfo* monsterKind(const MonsterList& kinds, int id) {
    for (const MonsterInfo& kind : kinds) {
        if (kind.id == id) {
            return &kind;
        }
    }
    return nullptr;
}

// A group with an unknown monster id, or with a count or hit points below 1, is dropped. An entry
// that uses only one of its two monster slots therefore adds a single group.
void addGroup(BattleView::Wave& wave, const MonsterList& kinds, int id, int count, int hitPoints,
              int path) {
    const MonsterInfo* kind = monsterKind(kinds, id);
    if (!kind || count < 1 || hitPoints < 1) {
        return;
    }
    wave.groups.push_back(
        {id, count, hitPoints, kind->monsterSpeed, kind->eatLife, path, kindsThatHurt(*kind)});
}

}  // namespace

// Entries are filed by wave number, not by their order in the list. An entry with batchNum 3 grows
// the list to three waves if needed and goes to index 2; a wave no entry mentions stays there
// without groups, and several entries for one wave add up.
void BattlePlayer::viewWaves(BattleView& view) const {
    GameManager* game = GameManager::getInstance();
    view.wave = std::max(0, game->getCurrLevelBatch());
    const MonsterList kinds = game->getCurrMonsterList();
    for (const LevelMonster& entry : game->getCurrLevelMonsterList()) {
        if (entry.batchNum < 1) {
            continue;
        }
        if (view.waves.size() < static_cast<std::size_t>(entry.batchNum)) {
            view.waves.resize(static_cast<std::size_t>(entry.batchNum));
        }
        BattleView::Wave& wave = view.waves[static_cast<std::size_t>(entry.batchNum - 1)];
        addGroup(wave, kinds, entry.monsterId, entry.monsterNum, entry.monsterHp,
                 entry.monsterPath);
        addGroup(wave, kinds, entry.monster2Id, entry.monster2Num, entry.monster2Hp,
                 entry.monster2Path);
    }
}

// Dead monsters can still be in the manager's list and are skipped. The share left is measured
// along the path the monster entered by, so monsters on different routes can be compared.
void BattlePlayer::viewMonsters(BattleView& view) const {
    GameManager* game = GameManager::getInstance();
    for (const auto& monster : MonsterManager::getInstance()->getMonsterVec()) {
        if (monster->getIsDead()) {
            continue;
        }
        const MonsterInfo& kind = monster->getCurrMonsterInfo();
        const engine::Vec2 at = monster->getPosition();
        view.monsters.push_back(
            {at, monster->getMonsterHp(), monster->getMonsterHpMax(), kind.eatLife,
             PathGeometry::shareLeft(game->getMovePositionsOfPath(monster->getPathEntry()), at),
             kindsThatHurt(kind)});
    }
}

void BattlePlayer::viewSkills(BattleView& view) const {
    GameManager* game = GameManager::getInstance();
    view.skillCharges = {UserDefaultUtil::getIceSkillNum(), UserDefaultUtil::getBombSkillNum(),
                         UserDefaultUtil::getBigBombSkillNum()};
    // One skill in use marks all three as busy.
    view.skillBusy = game->getIsInUseIce() || game->getIsInUseBomb() || game->getIsInUseBigBomb();
    view.bombRange = game->getCurrLevelBombHurtRange();
}

// The view must be the one the strategy decided on, as move.spot indexes its spots. What is
// neither a skill nor a build is taken as an upgrade; decide has already turned None away.
bool BattlePlayer::makeMove(const BotMove& move, const BattleView& view) {
    if (move.isSkill()) {
        return useSkill(move);
    }
    if (move.spot < 0 || static_cast<std::size_t>(move.spot) >= view.spots.size()) {
        return false;
    }
    const engine::Rect& spot = view.spots[static_cast<std::size_t>(move.spot)].rect;
    if (move.kind == BotMove::Kind::Build) {
        const bool built = buildTower(spot, move.towerType);
        if (built) {
            ++record_.towersBuilt;
            noteMove(std::string("built ") + OneKindStrategy::kindName(move.towerType));
        }
        return built;
    }
    const bool upgraded = upgradeTower(spot);
    if (upgraded) {
        ++record_.towersUpgraded;
        const TowerBase* tower = TowerManager::getInstance()->getTowerInSpot(spot);
        const TowerInfo& info = tower->getCurrTowerInfo();
        noteMove(std::string("upgraded ") + OneKindStrategy::kindName(info.towerType) + " to " +
                 std::to_string(info.towerGrade));
    }
    return upgraded;
}

// The skills' buttons on the HUD, as a player taps them; the bomb is dropped with a tap on the
// map once its button has armed it, after the map was dragged to bring the point into view
// (a touch on the map with the bomb armed would drop it).
bool BattlePlayer::useSkill(const BotMove& move) {
    HomeControllerLayer* controls = hud();
    GameManager* game = GameManager::getInstance();
    switch (move.kind) {
        case BotMove::Kind::Ice:
            BotSession::tap(controls->getIceButton());
            break;
        case BotMove::Kind::BigBomb:
            BotSession::tap(controls->getBigBombButton());
            break;
        default: {
            const engine::Vec2 screenPoint = MapTouches::bringIntoView(move.point);
            BotSession::tap(controls->getBombButton());
            // If the button did not arm the bomb, the map is left untapped, since that tap would
            // act as an ordinary touch.
            if (!game->getIsBombBeingAimed()) {
                return false;
            }
            BotSession::tap(screenPoint);
            break;
        }
    }
    // Success is read from the game's flag for the skill, not assumed from the tap, so a button
    // that did nothing adds neither to the count nor to the notes.
    const bool started = move.kind == BotMove::Kind::Ice       ? game->getIsInUseIce()
                         : move.kind == BotMove::Kind::BigBomb ? game->getIsInUseBigBomb()
                                                               : game->getIsInUseBombAndTouch();
    if (started) {
        ++record_.skillsUsed;
        noteMove(move.kind == BotMove::Kind::Ice       ? "ice"
                 : move.kind == BotMove::Kind::BigBomb ? "big bomb"
                                                       : "bomb");
    }
    return started;
}

// The number of waves reached is the index: 0 before the first wave, 3 during wave 3. Noting a
// move in wave 3 grows the list to four entries, leaving empty texts for waves without moves. A
// second move in a wave is joined on with "; ".
void BattlePlayer::noteMove(const std::string& words) {
    const auto wave = static_cast<std::size_t>(record_.waveStarts.size());
    if (record_.movesByWave.size() <= wave) {
        record_.movesByWave.resize(wave + 1);
    }
    std::string& moves = record_.movesByWave[wave];
    moves += (moves.empty() ? "" : "; ") + words;
}

bool BattlePlayer::buildTower(const engine::Rect& spot, int towerType) {
    TowerOptionLayer* options = battle()->getTowerOptionLayer();
    MapTouches::tapMapPoint(centreOf(spot));
    // The spot is remembered so that later views leave it out; otherwise a strategy could pick it
    // again at every decision. A spot whose menu opened but where no tower appeared is not marked
    // and stays on offer.
    if (!options->getBuildMenu()->isMenuOpen()) {
        refusedSpots_.insert(cornerOf(spot));
        return false;
    }
    BotSession::tap(options->getBuildMenu()->getTowerButton(towerType));
    return TowerManager::getInstance()->getTowerInSpot(spot) != nullptr;
}

bool BattlePlayer::upgradeTower(const engine::Rect& spot) {
    TowerBase* tower = TowerManager::getInstance()->getTowerInSpot(spot);
    if (!tower) {
        return false;
    }
    // Taken before the tap, because a higher grade afterwards is the proof that the upgrade went
    // through.
    const int grade = tower->getCurrTowerInfo().towerGrade;
    TowerOptionLayer* options = battle()->getTowerOptionLayer();
    // The tap aims at the middle of the tower's own box, which need not be the middle of its spot.
    const engine::Rect box = tower->getBoundingBox();
    MapTouches::tapMapPoint(centreOf(box));
    if (!options->getUpgradeMenu()->isMenuOpen()) {
        return false;
    }
    BotSession::tap(options->getUpgradeMenu()->getUpgradeButton());
    return tower->getCurrTowerInfo().towerGrade > grade;
}

// Fills in the end state from the live battle, so it must run while the HUD is still open. Without
// a HUD the record becomes Failed but keeps the waves and samples gathered so far.
void BattlePlayer::finish() {
    listeners_.removeAll();
    HomeControllerLayer* controls = hud();
    record_.ticks = session_.tick() - startTick_;
    if (!controls) {
        record_.outcome = BattleRecord::Outcome::Failed;
        record_.error = "the battle closed before it was decided";
        return;
    }
    record_.livesLeft = controls->getCurrLife();
    const std::array<long, 5>& dealt = GameManager::getInstance()->getDamageTally().all();
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        record_.damage[i] = dealt[i] - damageAtStart_[i];
    }
    noteStandingTowers();
    // Adds the closing sample unless one was already taken on this tick. A battle decided at tick
    // 90 has samples at 0, 60 and 90 with the default limits.
    if (record_.samples.empty() || record_.samples.back().tick != record_.ticks) {
        sample();
    }
    switch (controls->getOutcome()) {
        case Outcome::Won:
            record_.outcome = BattleRecord::Outcome::Won;
            if (const SuccessLayer* success = childOf<SuccessLayer>(controls)) {
                record_.stars = success->getReward().stars;
            }
            break;
        case Outcome::Lost:
            record_.outcome = BattleRecord::Outcome::Lost;
            break;
        // Reached when the tick limit ran out with the battle undecided, including one still
        // waiting on the revive offer.
        default:
            record_.outcome = BattleRecord::Outcome::Unfinished;
            break;
    }
}

void BattlePlayer::noteStandingTowers() {
    record_.towers.clear();
    for (const auto& tower : TowerManager::getInstance()->getTowerVec()) {
        const TowerInfo& info = tower->getCurrTowerInfo();
        record_.towers.push_back({info.towerType, info.towerGrade});
    }
}

// Only the outcome and the reason are set, so the level and strategy already in the record still
// tell which battle failed.
BattleRecord BattlePlayer::failed(const std::string& why) {
    record_.outcome = BattleRecord::Outcome::Failed;
    record_.error = why;
    return record_;
}
