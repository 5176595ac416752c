#pragma once

#include <string>
#include <vector>

#include "engine/base/EventListenerGroup.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "ui/BattleControls.h"

namespace engine {
class Scene;
}  // namespace engine
namespace GameEvents {
struct CountDownGame;
struct MonsterBuild;
struct NextLevelStartGame;
struct ReliveGame;
struct RestartGame;
}  // namespace GameEvents
class BulletLayer;
class CountDownLayer;
class HomeControllerLayer;
class MapLayer;
class MonsterBuilder;
class MonsterLayer;
class TowerLayer;
class TowerOptionLayer;

// The battle scene's layer: it loads the level, builds the map with the layers that live on it,
// the HUD and the count-down, picks the opening (tutorial, level tip or count-down) and answers
// the scene-level events: start spawning, count down, restart, next level and revive. Every
// battle it starts, and the scenes after it, run at the speed it was entered at, whatever the
// HUD's speed button was set to.
class GameHome : public engine::Layer, public BattleControls {
public:
    static constexpr int kMusicBattle = 12;
    static constexpr int kMusicMenu = 0;
    static constexpr int kGuidePageId = 1;
    static constexpr int kGuideLevelNum = 1;
    static constexpr int kFirstPromptType = 1;
    static constexpr int kLastPromptType = 6;
    static constexpr int kOverlayZOrder = 1;

    static engine::Scene* createScene();
    static GameHome* create();
    bool init() override;

    void preLoadSource();
    void createLayerUI();
    void addLayerUI();
    void registerNotifyEvent();
    void unRegisterNotifyEvent();
    void unLoadSource();
    void unLoadLevelSource(int levelNum);
    void clearAllManager();
    void doReStartGame(bool withPrompt);

    void startBuildMonster(const GameEvents::MonsterBuild& event);
    void countDownGame(const GameEvents::CountDownGame& event);
    void reStartGame(const GameEvents::RestartGame& event);
    void nextLevelStartGame(const GameEvents::NextLevelStartGame& event);
    void reLiveGame(const GameEvents::ReliveGame& event);

    void onEnter() override;
    void onExit() override;

    MapLayer* getMapLayer() const { return mapLayer_; }
    MonsterLayer* getMonsterLayer() const { return monsterLayer_; }
    TowerOptionLayer* getTowerOptionLayer() const override { return towerOptionLayer_; }
    TowerLayer* getTowerLayer() const { return towerLayer_; }
    BulletLayer* getBulletLayer() const { return bulletLayer_; }
    HomeControllerLayer* getHomeControllerLayer() const override { return homeControllerLayer_; }
    // Null once the count-down has ended.
    CountDownLayer* getCountDownLayer() const { return countDownLayer_; }
    // Null until spawning starts, and again after a restart.
    MonsterBuilder* getMonsterBuilder() const { return monsterBuilder_; }

    // The map sheet of a level of the page being played.
    static std::string levelSheetPath(int levelNum);
    // The director's ticks per frame when this scene was made.
    int getNormalSpeed() const { return normalSpeed_; }

    GameHome() = default;

protected:
    ~GameHome() override;

private:
    void loadLevelSource(int levelNum);
    void removeBattleLayers();
    void clearSkillState();
    // Shows the level's tip if it has one; false if it has none.
    bool showLevelPrompt();
    // The tutorial, if the guide spot can be pointed at and touched; false otherwise.
    bool showGuide();
    // Scrolls the map, if need be, so that every touch of the tutorial lands on the screen;
    // false if no scroll offset can do that.
    bool scrollGuideIntoView();

    // The node tree holds these; each is replaced or forgotten when it leaves.
    MapLayer* mapLayer_ = nullptr;
    MonsterLayer* monsterLayer_ = nullptr;
    TowerOptionLayer* towerOptionLayer_ = nullptr;
    TowerLayer* towerLayer_ = nullptr;
    BulletLayer* bulletLayer_ = nullptr;
    HomeControllerLayer* homeControllerLayer_ = nullptr;
    CountDownLayer* countDownLayer_ = nullptr;
    MonsterBuilder* monsterBuilder_ = nullptr;
    int normalSpeed_ = 1;

    engine::EventListenerGroup listeners_;
};
