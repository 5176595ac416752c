#pragma once

#include "battle/MonsterMove.h"
#include "engine/base/EventListenerGroup.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "storage/LevelMonster.h"
#include "storage/MonsterInfo.h"

namespace GameEvents {
struct CallNextWave;
}  // namespace GameEvents

// Turns the level's wave entries into monsters on a fixed clock: a tick every 1.5 s (the first
// 4 s after it enters), one monster of each of an entry's two kinds per tick, one empty tick
// between entries, and a clear map before each new wave, which is announced one tick before its
// first monster. After the last entry it checks once a second whether the level is won. A wave
// that waits for the map to clear may be called at once (CallNextWave), for a bonus that falls
// as it waits (EarlyCallBonus).
class MonsterBuilder : public engine::Node {
public:
    static constexpr float kSpawnInterval = 1.5f;
    static constexpr float kFirstSpawnDelay = 4.0f;
    static constexpr float kGameEndCheckInterval = 1.0f;
    static constexpr float kBossScale = 0.8f;
    static constexpr float kMonsterScale = 0.6f;

    static MonsterBuilder* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void createMonsterUpdate(float dt);
    void buildMonster(const LevelMonster& entry);
    MonsterInfo getMonsterInfoById(int id) const;
    void reBuilderWithBatchNum(int batchNum);
    void checkGameIsEnd(float dt);
    // 1 or 2 for an entry on one path, 3 for one on both.
    static int getPathTypeOf(const LevelMonster& entry);

    // A new wave has been reached and waits for the previous one's monsters to go.
    bool isNextWaveWaiting() const { return earlyCallOpen_ && waveTimer_ == 0; }
    // Battle seconds the waiting wave has waited so far, counted on the spawn ticks.
    double getSecondsWaited() const { return secondsWaited_; }
    // Starts the waiting wave now: it is announced, its first monster comes on the next spawn
    // tick, and the bonus is paid. Answers the gold paid; 0 with nothing waiting.
    int callNextWaveEarly();
    void callNextWaveEvent(const GameEvents::CallNextWave& event);

    virtual int getCurrBatchNum() const { return currBatchNum_; }
    virtual void setCurrBatchNum(int batchNum) { currBatchNum_ = batchNum; }
    virtual int getSeqMonsterNum() const { return seqMonsterNum_; }
    virtual void setSeqMonsterNum(int ticks) { seqMonsterNum_ = ticks; }
    virtual int getSeqMonster2Num() const { return seqMonster2Num_; }
    virtual void setSeqMonster2Num(int ticks) { seqMonster2Num_ = ticks; }
    virtual int getBatchMonsterNum() const { return batchMonsterNum_; }
    virtual void setBatchMonsterNum(int ticks) { batchMonsterNum_ = ticks; }
    virtual int getRecordIndex() const { return recordIndex_; }
    virtual void setRecordIndex(int index) { recordIndex_ = index; }
    virtual int getBatchMonsterPathType() const { return batchMonsterPathType_; }
    virtual void setBatchMonsterPathType(int pathType) { batchMonsterPathType_ = pathType; }
    virtual bool getIsStopBuilder() const { return isStopBuilder_; }
    virtual void setIsStopBuilder(bool stop) { isStopBuilder_ = stop; }
    virtual bool getIsEndBuilder() const { return isEndBuilder_; }
    virtual void setIsEndBuilder(bool end) { isEndBuilder_ = end; }

    MonsterBuilder();

protected:
    ~MonsterBuilder() override;

private:
    struct Kind {
        int id = 0;
        int num = 0;
        int path = 0;
        int hp = 0;
        int reward = 0;
        float scale = 0;
    };
    static Kind firstKindOf(const LevelMonster& entry);
    static Kind secondKindOf(const LevelMonster& entry);

    void scheduleSpawnTick(float delay);
    void spawnTick(float dt);
    void waitForClearMap(float dt);
    void announceWave() const;
    void beginWave(const LevelMonster& entry);
    void finishSpawning();
    // Spawns one of the kind this tick while its count lasts; false if the kind cannot walk.
    bool spawnFromKind(const Kind& kind, int& ticksUsed);
    bool isKindPresent(const Kind& kind, MonsterInfo& record) const;
    bool isEntryStart() const;
    void spawnMonster(const MonsterInfo& record, const Kind& kind);
    void leaveEntry();
    void skipBrokenEntry(const LevelMonster& entry, const char* reason);
    // Tells the HUD when the waiting state or the bonus changed.
    void reportWaiting();

    int currBatchNum_ = 1;
    int seqMonsterNum_ = 0;
    int seqMonster2Num_ = 0;
    int batchMonsterNum_ = 0;
    int recordIndex_ = 0;
    int batchMonsterPathType_ = 0;
    bool isStopBuilder_ = false;
    bool isEndBuilder_ = false;
    float waveTimer_ = 1.0f;
    bool earlyCallOpen_ = false;
    double secondsWaited_ = 0;
    bool reportedWaiting_ = false;
    int reportedBonus_ = -1;
    engine::EventListenerGroup listeners_;
};
