#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "battle/GameManager.h"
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
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "scenes/GameHome.h"
#include "scenes/GameLevel.h"
#include "scenes/GameMain.h"
#include "storage/UserDefaultUtil.h"
#include "tools/bot/MapTouches.h"
#include "ui/GuideLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PromptLayer.h"

// The launched game played by taps, shared by the play-through and the recording of the golden
// replays.
namespace TapPlay {

using Outcome = HomeControllerLayer::Outcome;

template <typename T>
inline T* childOf(engine::Node* parent) {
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

inline engine::Vec2 centreOf(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

// The launched game played by taps on the virtual clock, as a player would: buttons are tapped
// where the nodes say they are, the map is dragged to bring a spot into reach, and the battles
// are defended by a simple, deterministic builder that spends the gold as it comes.
class Player {
public:
    static constexpr double kTick = 0.5;
    static constexpr double kBattleLimit = 30 * 60;
    // Keeps taps on the map clear of the HUD's bars and buttons at the top and bottom.

    explicit Player(engine::testing::Harness& harness) : harness_(harness) {}

    static engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }
    static GameMain* mainMenu() { return childOf<GameMain>(running()); }
    static GameLevel* levelSelection() { return childOf<GameLevel>(running()); }
    static GameHome* battle() { return childOf<GameHome>(running()); }
    static HomeControllerLayer* hud() {
        GameHome* home = battle();
        return home ? home->getHomeControllerLayer() : nullptr;
    }
    template <typename T>
    static T* screen() {
        return childOf<T>(hud());
    }
    static bool paused() { return engine::Director::getInstance().isPaused(); }

    void tap(engine::Node* node) { harness_.tap(centreOf(node)); }

    // Runs the clock in steps until `done` holds; false if it did not within `limit` seconds.
    bool advanceUntil(const std::function<bool()>& done, double limit, double step = kTick) {
        for (double t = 0; t < limit; t += step) {
            if (done()) {
                return true;
            }
            harness_.advance(step);
        }
        return done();
    }

    // Through the loading screen and its fade into the battle.
    bool waitForBattle() {
        return advanceUntil([] { return hud() != nullptr; }, 5, 0.1);
    }

    bool waitForLevelSelection() {
        return advanceUntil([] { return levelSelection() != nullptr; }, 5, 0.1);
    }

    bool waitForCountDown() {
        return advanceUntil([] { return battle() && battle()->getMonsterBuilder() != nullptr; },
                            10);
    }

    // The victory screen's stars have landed once the director stands still.
    bool waitForStars() {
        return advanceUntil([] { return paused(); }, 3, 0.1);
    }

    // Taps the ring of the tutorial, where it points, step after step.
    int playTutorial() {
        int taps = 0;
        while (GuideLayer* guide = childOf<GuideLayer>(battle())) {
            if (!guide->getCircle() || taps > GuideLayer::kLastStep) {
                break;
            }
            tap(guide->getCircle());
            ++taps;
        }
        return taps;
    }

    bool dismissPrompt() {
        PromptLayer* prompt = childOf<PromptLayer>(battle());
        if (!prompt) {
            return false;
        }
        tap(prompt->getOkButton());
        return childOf<PromptLayer>(battle()) == nullptr;
    }

    // Defends the base until the battle is decided, spending gold every tick.
    Outcome defend() {
        advanceUntil(
            [this] {
                if (hud()->getOutcome() != Outcome::Playing) {
                    return true;
                }
                useSkillsInNeed();
                spendGold();
                return false;
            },
            kBattleLimit);
        return hud()->getOutcome();
    }

    // Lets the monsters through until the battle is decided.
    Outcome standBy() {
        advanceUntil([] { return hud()->getOutcome() != Outcome::Playing; }, kBattleLimit);
        return hud()->getOutcome();
    }

    int towersBuilt() const { return built_; }
    int towersUpgraded() const { return upgraded_; }
    int skillsUsed() const { return skillsUsed_; }

private:
    // Turrets and thunder towers in turn: between them every kind of monster is hurt, the
    // turret's heavy shells taking the tough walkers and the thunder the ghosts and bats.
    static constexpr int kFirstKind = TowerKind::kTurret;
    static constexpr int kSecondKind = TowerKind::kThunder;

    // The kind with fewer towers standing, the first on a tie.
    static int nextKind() {
        int first = 0;
        int second = 0;
        for (const auto& tower : TowerManager::getInstance()->getTowerVec()) {
            const int kind = tower->getCurrTowerInfo().towerType;
            first += kind == kFirstKind ? 1 : 0;
            second += kind == kSecondKind ? 1 : 0;
        }
        return second < first ? kSecondKind : kFirstKind;
    }
    static constexpr float kSampleSpacing = 14;

    // Once the base has lost half its life, the freeze and then the big bomb, while charges
    // last; a tap without a charge would open the exchange instead.
    void useSkillsInNeed() {
        HomeControllerLayer* controls = hud();
        GameManager* game = GameManager::getInstance();
        if (2 * controls->getCurrLife() > controls->getMaxLife() ||
            MonsterManager::getInstance()->getMonsterVec().empty() || game->getIsInUseIce() ||
            game->getIsInUseBigBomb()) {
            return;
        }
        const int chargesBefore = charges();
        if (UserDefaultUtil::getIceSkillNum() > 0) {
            tap(controls->getIceButton());
        } else if (UserDefaultUtil::getBigBombSkillNum() > 0) {
            tap(controls->getBigBombButton());
        }
        skillsUsed_ += chargesBefore - charges();
    }

    static int charges() {
        return UserDefaultUtil::getIceSkillNum() + UserDefaultUtil::getBigBombSkillNum();
    }

    // New towers on the free spots that see much of the paths, saving up for them while there
    // are any; then the cheapest upgrade.
    void spendGold() {
        const int money = hud()->getCurrMoney();
        const auto& towers = TowerManager::getInstance()->getTowerVec();
        const int kind = nextKind();
        const std::vector<engine::Rect> spots = goodFreeSpots(kind);
        if (!spots.empty()) {
            if (money >= GameManager::getInstance()->getTowerInfo(kind, 1).buildSpend) {
                built_ += buildTower(spots.front(), kind) ? 1 : 0;
            }
            return;
        }
        TowerBase* cheapest = nullptr;
        for (const auto& tower : towers) {
            const TowerInfo info = tower->getCurrTowerInfo();
            if (info.towerGrade < GameManager::getInstance()->getCurrLevelTowerGradeMax() &&
                (!cheapest || info.updateSpend < cheapest->getCurrTowerInfo().updateSpend)) {
                cheapest = tower.get();
            }
        }
        if (cheapest && money >= cheapest->getCurrTowerInfo().updateSpend) {
            upgraded_ += upgradeTower(cheapest) ? 1 : 0;
        }
    }

    // Points a monster's step apart along both paths.
    static std::vector<engine::Vec2> pathSamples() {
        GameManager* game = GameManager::getInstance();
        std::vector<engine::Vec2> samples;
        for (const auto& path : {game->getMonsterMovePosVec(), game->getMonsterMovePosVec2()}) {
            for (std::size_t i = 1; i < path.size(); ++i) {
                const float length = path[i - 1].distance(path[i]);
                const int steps = std::max(1, static_cast<int>(length / kSampleSpacing));
                for (int s = 0; s < steps; ++s) {
                    const float f = static_cast<float>(s) / static_cast<float>(steps);
                    samples.push_back(path[i - 1] + (path[i] - path[i - 1]) * f);
                }
            }
        }
        return samples;
    }

    // The free spots from which a first-grade tower reaches at least two thirds as much of the
    // paths as from the best spot, best first.
    static std::vector<engine::Rect> goodFreeSpots(int kind) {
        GameManager* game = GameManager::getInstance();
        const std::vector<engine::Vec2> samples = pathSamples();
        const auto range = static_cast<float>(game->getTowerInfo(kind, 1).fireRange);
        auto cover = [&](const engine::Rect& spot) {
            const engine::Vec2 centre(spot.getMidX(), spot.getMidY());
            return std::count_if(samples.begin(), samples.end(), [&](const engine::Vec2& point) {
                return point.distance(centre) <= range;
            });
        };
        std::vector<std::pair<long, engine::Rect>> scored;
        long best = 0;
        for (const engine::Rect& spot : game->getTowerRectVec()) {
            const long score = cover(spot);
            best = std::max(best, score);
            if (!TowerManager::getInstance()->getTowerInSpot(spot)) {
                scored.emplace_back(score, spot);
            }
        }
        std::stable_sort(scored.begin(), scored.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<engine::Rect> spots;
        for (const auto& [score, spot] : scored) {
            if (score > 0 && 3 * score >= 2 * best) {
                spots.push_back(spot);
            }
        }
        return spots;
    }

public:
    void tapMapPoint(const engine::Vec2& mapPoint) { MapTouches::tapMapPoint(mapPoint); }

    bool buildTower(const engine::Rect& spot, int kind) {
        TowerOptionLayer* options = battle()->getTowerOptionLayer();
        tapMapPoint({spot.getMidX(), spot.getMidY()});
        if (!options->getBuildMenu()->isMenuOpen()) {
            return false;
        }
        tap(options->getBuildMenu()->getTowerButton(kind));
        return TowerManager::getInstance()->getTowerInSpot(spot) != nullptr;
    }

    bool upgradeTower(TowerBase* tower) {
        const int grade = tower->getCurrTowerInfo().towerGrade;
        TowerOptionLayer* options = battle()->getTowerOptionLayer();
        const engine::Rect box = tower->getBoundingBox();
        tapMapPoint({box.getMidX(), box.getMidY()});
        if (!options->getUpgradeMenu()->isMenuOpen()) {
            return false;
        }
        tap(options->getUpgradeMenu()->getUpgradeButton());
        return tower->getCurrTowerInfo().towerGrade > grade;
    }

    // The best free spot for a tower of `kind`, whatever it reaches; false when none is free or
    // the build did not happen.
    bool buildOnAnyFreeSpot(int kind) {
        for (const engine::Rect& spot : GameManager::getInstance()->getTowerRectVec()) {
            if (!TowerManager::getInstance()->getTowerInSpot(spot)) {
                const bool built = buildTower(spot, kind);
                built_ += built ? 1 : 0;
                return built;
            }
        }
        return false;
    }

private:
    engine::testing::Harness& harness_;
    int built_ = 0;
    int upgraded_ = 0;
    int skillsUsed_ = 0;
};

}  // namespace TapPlay
