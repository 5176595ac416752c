#pragma once

#include "battle/MonsterBase.h"
#include "engine/base/EventListenerGroup.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}  // namespace engine
namespace GameEvents {
struct MonsterDead;
struct MonsterLastWave;
struct MonsterPass;
struct PathEntry;
struct UseSkill;
}  // namespace GameEvents

// The layer on the scrolling map that monsters walk on. It shows what the battle announces about
// them (path-entry signs, the warning at the base, gold for a kill, the last-wave banner) and
// carries out the three skills: ice, bomb and big bomb. Positions are map coordinates.
class MonsterLayer : public engine::Layer {
public:
    static constexpr int kIceMarkTag = MonsterBase::kIceMarkTag;
    static constexpr int kBombStrikes = 4;
    static constexpr float kBombStrikeInterval = 0.2f;
    static constexpr float kBombFrameDelay = 0.2f;
    static constexpr float kBigBombStrikeInterval = 0.7f;
    static constexpr float kBigBombFrameDelay = 0.5f;
    static constexpr float kIceFrameDelay = 0.5f;

    static MonsterLayer* create();
    bool init() override;
    void onExit() override;

    void registerNotifyEvent();
    void unRegisterNotifyEvent();

    void monsterDeadEvent(const GameEvents::MonsterDead& dead);
    void monsterPassEvent(const GameEvents::MonsterPass& pass);
    void showMonsterPathEntryEvent(const GameEvents::PathEntry& entry);
    void lastWaveMonsterEvent(const GameEvents::MonsterLastWave& lastWave);
    void useSkillEvent(const GameEvents::UseSkill& skill);

    void doShowMonsterPathEntry();
    void showMonsterPathEntry(int batchNum, int pathType);
    void doWaringAnimation(float frameSeconds);
    void createWaringSprite();
    void useIceSkill();
    void readyBombSkill();
    void useBombSkill(const engine::Vec2& point);
    void useBigBombSkill();

    // Null when the layer's children were removed since it was made.
    engine::Sprite* getWaringSprite() const;
    bool getIsBombExploding() const;

    MonsterLayer();

protected:
    ~MonsterLayer() override;

private:
    void unlinkFromRegistry();
    void showPathEntrySign(int path, int batchNum);
    void showGoldPopup(const engine::Vec2& point, int reward);
    engine::Vec2 screenCentreOnMap() const;
    void strikeBomb(const engine::Rect& area, int damage);
    void strikeBigBomb(int damage);
    void endIce(engine::Sprite* overlay);
    void endBomb(engine::Sprite* explosion);
    void endBigBomb(engine::Sprite* explosion);

    engine::Size visibleSize_;
    // Held so that a revive, which empties the layer, cannot leave it dangling.
    engine::RefPtr<engine::Sprite> waringSprite_;
    engine::EventListenerGroup listeners_;
    // One charge, one bomb: while this explosion is on the layer, another drop is refused. Held,
    // so that a revive that empties the layer also ends the refusal.
    engine::RefPtr<engine::Sprite> bombExplosion_;
};
