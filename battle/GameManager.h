#pragma once

#include <memory>
#include <vector>

#include "battle/DamageTally.h"
#include "engine/core/Geometry.h"
#include "engine/core/ObservedLink.h"
#include "storage/LevelInfo.h"
#include "storage/LevelMonster.h"
#include "storage/MonsterInfo.h"
#include "storage/TowerInfo.h"
#include "util/SeededRandom.h"
#include "util/Singleton.h"

class LevelCounters;
class LevelPathCodec;
class MapScroll;

// The level being played: its records, the monster paths and building spots laid on the map
// grid, the skill-in-use flags, and links to what owns the live numbers (the HUD's counters) and
// the scroll offset (the map). Every battle class reads the current level from here.
class GameManager : public Singleton<GameManager> {
public:
    void initParams();
    void initLevelInfo(int pageId, int levelNum);
    // Decodes the level's geometry afresh for a map of this height: nothing of an earlier
    // decoding (this level's or another's) survives.
    void setCurrLevelAllPath(float mapHeight);
    // 1: monster path 1, 2: monster path 2, 3: building spots; the result is appended.
    void setCurrLevelPath(int pathType);
    // Appends the spots of row `row`, columns `colFrom` to `colTo`; index 1 marks the guide spot.
    // Cells outside the map grid are left out.
    void setTowerRectVec(int row, int colFrom, int colTo, int index);

    // Empty for a kind or grade the level does not have. Valid until the next level is set.
    const TowerInfo& getTowerInfo(int towerType, int towerGrade) const;
    std::vector<engine::Vec2> getMonsterMovePosVec() const { return monsterMovePosVec_; }
    std::vector<engine::Vec2> getMonsterMovePosVec2() const { return monsterMovePosVec2_; }
    // The walking order of path 1 or 2; empty for any other path number. Valid until the next
    // level is set.
    const std::vector<engine::Vec2>& getMovePositionsOfPath(int pathEntry) const;
    std::vector<engine::Rect> getTowerRectVec() const { return towerRectVec_; }

    engine::Vec2 getMapScrollOffset() const;
    int getCurrLevelMoney() const;
    int getCurrLevelBatch() const;
    int getCurrLevelMaxBatch() const;
    int getCurrLevelLife() const;
    int getCurrLevelMaxLife() const;

    float getCurrLevelIceLockTimer() const;
    int getCurrLevelBombHurtHp() const { return currLevelInfo_.bombHurtHp; }
    int getCurrLevelBombHurtRange() const { return currLevelInfo_.bombHurtRange; }
    int getCurrLevelBigBombHurtHp() const { return currLevelInfo_.bigbombHurtHp; }
    int getCurrLevelTowerGradeMax() const { return currLevelInfo_.towerGradeMax; }

    // Observed, not held: each layer unlinks itself (sets null) when it leaves.
    void setMapLayer(MapScroll* map) { mapLayer_.set(map); }
    MapScroll* getMapLayer() const { return mapLayer_.get(); }
    void unlinkMapLayer(const MapScroll* map) { mapLayer_.clearIf(map); }
    void setLevelCounters(LevelCounters* counters) { levelCounters_.set(counters); }
    LevelCounters* getLevelCounters() const { return levelCounters_.get(); }
    void unlinkLevelCounters(const LevelCounters* counters) { levelCounters_.clearIf(counters); }

    // Everything left to chance in a battle draws from this generator, seeded once per launch
    // (`seedBattles`), so the same seed and the same inputs on the same ticks give the same
    // battles. Kept from one battle to the next.
    void seedBattles(std::uint64_t seed) { battleRandom_.reseed(seed); }
    std::uint64_t getBattleSeed() const { return battleRandom_.getSeed(); }
    SeededRandom& getBattleRandom() { return battleRandom_; }
    DamageTally& getDamageTally() { return damageTally_; }

    // An armed bomb waits for its touch; once dropped it explodes and is no longer aimed.
    bool getIsBombBeingAimed() const { return isInUseBomb_ && !isInUseBombAndTouch_; }

    virtual int getCurrPageId() const { return currPageId_; }
    virtual void setCurrPageId(int pageId) { currPageId_ = pageId; }
    virtual int getCurrLevelNum() const { return currLevelNum_; }
    virtual void setCurrLevelNum(int levelNum) { currLevelNum_ = levelNum; }
    virtual int getMaxLevelNum() const { return maxLevelNum_; }
    virtual void setMaxLevelNum(int levelNum) { maxLevelNum_ = levelNum; }
    // Valid until the next level is set.
    virtual const LevelInfo& getCurrLevelInfo() const { return currLevelInfo_; }
    virtual void setCurrLevelInfo(const LevelInfo& info) { currLevelInfo_ = info; }
    virtual LevelMonsterList getCurrLevelMonsterList() const { return currLevelMonsterList_; }
    virtual void setCurrLevelMonsterList(const LevelMonsterList& list) {
        currLevelMonsterList_ = list;
    }
    virtual MonsterList getCurrMonsterList() const { return currMonsterList_; }
    virtual void setCurrMonsterList(const MonsterList& list) { currMonsterList_ = list; }
    virtual TowerList getCurrArrowTowerList() const { return currArrowTowerList_; }
    virtual void setCurrArrowTowerList(const TowerList& list) { currArrowTowerList_ = list; }
    virtual TowerList getCurrTurretTowerList() const { return currTurretTowerList_; }
    virtual void setCurrTurretTowerList(const TowerList& list) { currTurretTowerList_ = list; }
    virtual TowerList getCurrThunderTowerList() const { return currThunderTowerList_; }
    virtual void setCurrThunderTowerList(const TowerList& list) { currThunderTowerList_ = list; }
    virtual float getLevelMapHeight() const { return levelMapHeight_; }
    virtual void setLevelMapHeight(float height) { levelMapHeight_ = height; }
    virtual TowerList getCurrVenomTowerList() const { return currVenomTowerList_; }
    virtual void setCurrVenomTowerList(const TowerList& list) { currVenomTowerList_ = list; }
    virtual engine::Vec2 getMonsterPath1StartVec() const { return monsterPath1StartVec_; }
    virtual void setMonsterPath1StartVec(const engine::Vec2& point) {
        monsterPath1StartVec_ = point;
    }
    virtual engine::Vec2 getMonsterPath2StartVec() const { return monsterPath2StartVec_; }
    virtual void setMonsterPath2StartVec(const engine::Vec2& point) {
        monsterPath2StartVec_ = point;
    }
    virtual engine::Vec2 getMonsterPathEndVec() const { return monsterPathEndVec_; }
    virtual void setMonsterPathEndVec(const engine::Vec2& point) { monsterPathEndVec_ = point; }
    virtual engine::Vec2 getMonsterPathWarningVec() const { return monsterPathWarningVec_; }
    virtual void setMonsterPathWarningVec(const engine::Vec2& point) {
        monsterPathWarningVec_ = point;
    }
    virtual engine::Vec2 getMonsterPath1EntryVec() const { return monsterPath1EntryVec_; }
    virtual void setMonsterPath1EntryVec(const engine::Vec2& point) {
        monsterPath1EntryVec_ = point;
    }
    virtual engine::Vec2 getMonsterPath2EntryVec() const { return monsterPath2EntryVec_; }
    virtual void setMonsterPath2EntryVec(const engine::Vec2& point) {
        monsterPath2EntryVec_ = point;
    }
    virtual engine::Rect getGuideTowerRect() const { return guideTowerRect_; }
    virtual void setGuideTowerRect(const engine::Rect& rect) { guideTowerRect_ = rect; }
    virtual bool getIsInUseIce() const { return isInUseIce_; }
    virtual void setIsInUseIce(bool inUse) { isInUseIce_ = inUse; }
    virtual bool getIsInUseBomb() const { return isInUseBomb_; }
    virtual void setIsInUseBomb(bool inUse) { isInUseBomb_ = inUse; }
    virtual bool getIsInUseBombAndTouch() const { return isInUseBombAndTouch_; }
    virtual void setIsInUseBombAndTouch(bool inUse) { isInUseBombAndTouch_ = inUse; }
    virtual bool getIsInUseBigBomb() const { return isInUseBigBomb_; }
    virtual void setIsInUseBigBomb(bool inUse) { isInUseBigBomb_ = inUse; }

    GameManager();
    virtual ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

private:
    LevelPathCodec gridCodec() const;
    void decodeMonsterPath(int pathType);
    void decodeTowerSpots();
    void clearSkillFlags();

    int currPageId_ = 0;
    int currLevelNum_ = 0;
    int maxLevelNum_ = 0;
    LevelInfo currLevelInfo_;
    LevelMonsterList currLevelMonsterList_;
    MonsterList currMonsterList_;
    TowerList currArrowTowerList_;
    TowerList currTurretTowerList_;
    TowerList currThunderTowerList_;
    TowerList currVenomTowerList_;
    float levelMapHeight_ = 0;
    engine::Vec2 monsterPath1StartVec_;
    engine::Vec2 monsterPath2StartVec_;
    engine::Vec2 monsterPathEndVec_;
    engine::Vec2 monsterPathWarningVec_;
    engine::Vec2 monsterPath1EntryVec_;
    engine::Vec2 monsterPath2EntryVec_;
    engine::Rect guideTowerRect_;
    bool isInUseIce_ = false;
    bool isInUseBomb_ = false;
    bool isInUseBombAndTouch_ = false;
    bool isInUseBigBomb_ = false;
    engine::Size visibleSize_;
    std::vector<engine::Vec2> monsterMovePosVec_;
    std::vector<engine::Vec2> monsterMovePosVec2_;
    const std::vector<engine::Vec2> noPath_;
    const TowerInfo noTower_;
    std::vector<engine::Rect> towerRectVec_;
    SeededRandom battleRandom_{SeededRandom::freshSeed()};
    DamageTally damageTally_;
    engine::ObservedLink<MapScroll> mapLayer_;
    engine::ObservedLink<LevelCounters> levelCounters_;
};
