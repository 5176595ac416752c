#pragma once

#include "engine/base/EventListenerGroup.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine
namespace GameEvents {
struct TowerGuide;
}  // namespace GameEvents
class BombAimRing;
class ImmuneMarks;
class InfoCard;
class MonsterBase;
class TowerBase;
class TowerOptionBuild;
class TowerOptionUpgrade;

// The top layer of the map: a touch opens the upgrade menu on a tower, the build menu on a free
// building spot, drops an aimed bomb, shows a monster's card, or flashes the prohibit mark. It
// also draws the immune marks and the aimed bomb's ring. It claims touches without
// swallowing them, so the map still scrolls under a drag. The tutorial drives it by event.
class TowerOptionLayer : public engine::Layer {
public:
    static TowerOptionLayer* create();
    bool init() override;

    void registerNotifyEvent();
    void unRegisterNotifyEvent();
    void touchListener();
    void onEnter() override;
    void onExit() override;
    void guideTowerEvent(const GameEvents::TowerGuide& guide);

    // `location` in screen points.
    bool onTouchBegan(const engine::Vec2& location);

    TowerOptionBuild* getBuildMenu() const { return buildMenu_; }
    TowerOptionUpgrade* getUpgradeMenu() const { return upgradeMenu_; }
    engine::Sprite* getProhibitSprite() const { return prohibit_; }
    InfoCard* getMonsterCard() const { return monsterCard_; }
    // The monster whose card shows; null for none.
    MonsterBase* getCardMonster() const { return cardMonster_.get(); }
    ImmuneMarks* getImmuneMarks() const { return immuneMarks_; }
    BombAimRing* getBombAimRing() const { return bombAimRing_; }

    TowerOptionLayer() = default;

protected:
    ~TowerOptionLayer() override;

private:
    void openBuildMenu(const engine::Rect& spot);
    void openUpgradeMenu(TowerBase* tower);
    void showProhibit(const engine::Vec2& point);
    void hideMenus();
    TowerBase* towerAt(const engine::Vec2& point) const;
    bool openSpotAt(const engine::Vec2& point);
    MonsterBase* monsterAt(const engine::Vec2& point) const;
    void showMonsterCard(MonsterBase* monster);
    void refreshMonsterCard();
    void hideMonsterCard();

    TowerOptionBuild* buildMenu_ = nullptr;      // a child
    TowerOptionUpgrade* upgradeMenu_ = nullptr;  // a child
    engine::Sprite* prohibit_ = nullptr;         // a child
    InfoCard* monsterCard_ = nullptr;            // a child
    ImmuneMarks* immuneMarks_ = nullptr;         // a child
    BombAimRing* bombAimRing_ = nullptr;         // a child
    // Held while its card shows, so a monster that dies meanwhile cannot dangle here.
    engine::RefPtr<MonsterBase> cardMonster_;
    engine::EventListenerGroup listeners_;
};
