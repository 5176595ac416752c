#pragma once

#include <string>

#include "battle/LevelCounters.h"
#include "engine/base/EventListenerGroup.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "ui/BattleOutcome.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Ref;
class Renderer;
class Sprite;
}  // namespace engine
class EarlyCallButton;
class NextWavePanel;
namespace GameEvents {
struct BatchChange;
struct GameStatusChange;
struct LifeChange;
struct MonsterDead;
struct MoneyChange;
struct SkillNumChange;
}  // namespace GameEvents

// The battle's heads-up display and the one keeper of the level's gold, life and wave. It turns
// the battle's status events into exactly one outcome (BattleOutcome) and opens the screen that
// shows it (BattleScreens); a newly reached level is reported to the leaderboard. Its speed
// button runs the battle two or three ticks a drawn frame; an outcome brings it back to the speed
// the HUD was made at.
class HomeControllerLayer : public engine::Layer, public LevelCounters {
public:
    using Outcome = BattleOutcome::State;

    static constexpr int kExchangeIce = 1;
    static constexpr int kExchangeBomb = 2;
    static constexpr int kExchangeBigBomb = 3;
    static constexpr int kReliveLife = 3;
    static constexpr int kMaxSpeed = 3;

    static HomeControllerLayer* create();
    bool init() override;

    int getCurrLife() const override { return currLife_; }
    virtual void setCurrLife(int life) { currLife_ = life; }
    int getCurrMoney() const override { return currMoney_; }
    virtual void setCurrMoney(int money) { currMoney_ = money; }
    int getMaxBatch() const override { return maxBatch_; }
    virtual void setMaxBatch(int batch) { maxBatch_ = batch; }
    int getMaxLife() const override { return maxLife_; }
    virtual void setMaxLife(int life) { maxLife_ = life; }
    int getCurrBatch() const override { return currBatch_; }
    virtual void setCurrBatch(int batch) { currBatch_ = batch; }
    BattleTally getBattleTally() const override;
    virtual bool getIsHaveUseRelive() const { return outcome_.isReliveUsed(); }
    virtual void setIsHaveUseRelive(bool used) { outcome_.setReliveUsed(used); }

    void createBgSprite();
    void createMenu();
    void registerNotifyEvent();
    void unRegisterNotifyEvent();
    void onExit() override;

    void moneyChangeEvent(const GameEvents::MoneyChange& event);
    void setMoneyNum(int change);
    void batchChangeEvent(const GameEvents::BatchChange& event);
    void setBatchCount(int batch);
    void lifeChangeEvent(const GameEvents::LifeChange& event);
    void setLifeNum(int lost);
    void skillNumChangeEvent(const GameEvents::SkillNumChange& event);
    void updateSkillNum();
    void updateValueUI();
    void gameStatusChangeEvent(const GameEvents::GameStatusChange& event);
    void monsterDeadEvent(const GameEvents::MonsterDead& event);

    // The battle scene's revive: life back to `kReliveLife`, the battle goes on.
    void doRelive();

    void toPause(engine::Ref* sender);
    void toSetting(engine::Ref* sender);
    void toIce(engine::Ref* sender);
    void toBomb(engine::Ref* sender);
    void toBIgBomb(engine::Ref* sender);
    // The next speed, x1 -> x2 -> x3 -> x1, as the director's ticks per frame.
    void toSpeed(engine::Ref* sender);
    // Shows the director's ticks per frame on the speed button, whoever set them.
    void updateSpeedButton();
    // The speed the button shows, 1 to kMaxSpeed.
    int getShownSpeed() const { return shownSpeed_; }
    // The ticks per frame when this HUD was made: where an outcome takes the speed back to.
    int getNormalSpeed() const { return normalSpeed_; }

    Outcome getOutcome() const { return outcome_.getState(); }

    engine::Label* getLifeLabel() const { return lifeLabel_; }
    engine::Label* getMoneyLabel() const { return moneyLabel_; }
    engine::Label* getBatchLabel() const { return batchLabel_; }
    engine::Sprite* getIceBadge() const { return iceBadge_; }
    engine::Sprite* getBombBadge() const { return bombBadge_; }
    engine::Label* getIceCountLabel() const { return iceCount_; }
    engine::Label* getBombCountLabel() const { return bombCount_; }
    engine::Label* getBigBombCountLabel() const { return bigBombCount_; }
    engine::MenuItemSprite* getIceButton() const { return iceButton_; }
    engine::MenuItemSprite* getBombButton() const { return bombButton_; }
    engine::MenuItemSprite* getBigBombButton() const { return bigBombButton_; }
    engine::MenuItemSprite* getPauseButton() const { return pauseButton_; }
    engine::MenuItemSprite* getSettingButton() const { return settingButton_; }
    engine::MenuItemSprite* getSpeedButton() const { return speedButton_; }
    EarlyCallButton* getEarlyCallButton() const { return earlyCallButton_; }
    NextWavePanel* getNextWavePanel() const { return nextWavePanel_; }

    HomeControllerLayer() = default;

protected:
    ~HomeControllerLayer() override;
    // The speed button is brought up to date before every drawing, so that it never shows a
    // speed that something else (a replay, a bot) has changed since.
    void visitChildren(engine::Renderer& renderer, const engine::AffineTransform& transform,
                       float opacity) override;

private:
    engine::Sprite* addBar(const char* frame, bool atRight, bool atTop);
    // An icon on a bar with its number beside it.
    engine::Label* addBarValue(const char* iconFrame, const engine::Sprite* bar, double iconXFactor,
                               float fontSize, double labelYFactor);
    using Handler = void (HomeControllerLayer::*)(engine::Ref*);
    // A button placed from a corner of the screen by factors of its own size.
    engine::MenuItemSprite* addButton(engine::Menu* menu, const std::string& image, Handler handler,
                                      engine::Vec2 corner, double xFactor, double yFactor);
    void addSkillBadge(engine::MenuItemSprite* button, engine::Sprite*& badge,
                       engine::Label*& count);
    static void showSkillCount(engine::Sprite* badge, engine::Label* count, int num);
    void showBombButton(bool aimed);
    void showLifeOut(BattleOutcome::LifeOut lifeOut);
    void backToNormalSpeed();
    void winLevel();
    void submitFurthestLevel(int pageId, int levelNum);
    void finishPage();
    void countFinishedBattle();
    void createPlanningAids();
    // The summary's clock stops when the battle's outcome is shown.
    void stopTallyClock();
    void unlinkFromGame();

    engine::Size visibleSize_;
    int currLife_ = 0;
    int maxLife_ = 0;
    int currMoney_ = 0;
    int currBatch_ = 1;
    int maxBatch_ = 0;
    BattleOutcome outcome_;
    int normalSpeed_ = 1;
    int shownSpeed_ = 0;
    BattleTally tally_;
    bool tallyStopped_ = false;

    // Children of this layer or of its menu.
    engine::Label* lifeLabel_ = nullptr;
    engine::Label* moneyLabel_ = nullptr;
    engine::Label* batchLabel_ = nullptr;
    engine::Sprite* batchBar_ = nullptr;
    engine::Sprite* iceBadge_ = nullptr;
    engine::Sprite* bombBadge_ = nullptr;
    engine::Sprite* bigBombBadge_ = nullptr;
    engine::Label* iceCount_ = nullptr;
    engine::Label* bombCount_ = nullptr;
    engine::Label* bigBombCount_ = nullptr;
    engine::MenuItemSprite* pauseButton_ = nullptr;
    engine::MenuItemSprite* settingButton_ = nullptr;
    engine::MenuItemSprite* iceButton_ = nullptr;
    engine::MenuItemSprite* bombButton_ = nullptr;
    engine::MenuItemSprite* bigBombButton_ = nullptr;
    engine::MenuItemSprite* speedButton_ = nullptr;
    EarlyCallButton* earlyCallButton_ = nullptr;
    NextWavePanel* nextWavePanel_ = nullptr;

    engine::EventListenerGroup listeners_;
};
