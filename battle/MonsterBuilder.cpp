/*
 * Steps through the level's wave entries with recordIndex_, doing one thing per spawn tick: hold,
 * wait for the map, skip an entry, begin a wave or spawn. createMonsterUpdate runs spawnTick and
 * then reportWaiting, so listeners hear of a change on the tick that made it. waveTimer_ is the
 * gate between waves: beginWave shuts it at 0, and a clear map or an early call opens it. Monsters
 * go to MonsterManager's list, while their movers become children of the builder. Past the last
 * entry the spawn clock gives way to the win check.
 */
#include "battle/MonsterBuilder.h"

#include "battle/EarlyCallBonus.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "battle/MonsterMove.h"
#include "engine/base/Director.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kSpawnKey = "createMonsterUpdate";
constexpr const char* kEndCheckKey = "checkGameIsEnd";
constexpr float kWaveTimerReady = 1.0f;

}  // namespace

MonsterBuilder::MonsterBuilder() = default;
MonsterBuilder::~MonsterBuilder() = default;

MonsterBuilder* MonsterBuilder::create() {
    return engine::createAutoreleased<MonsterBuilder>();
}

bool MonsterBuilder::init() {
    if (!Node::init()) {
        return false;
    }
    currBatchNum_ = 1;
    seqMonsterNum_ = 0;
    seqMonster2Num_ = 0;
    batchMonsterNum_ = 0;
    recordIndex_ = 0;
    batchMonsterPathType_ = 0;
    isStopBuilder_ = false;
    isEndBuilder_ = false;
    // The gate starts open, so the first wave waits for no clear map and, if its number is 1, is
    // not announced from here.
    waveTimer_ = kWaveTimerReady;
    return true;
}

void MonsterBuilder::onEnter() {
    Node::onEnter();
    isEndBuilder_ = false;
    if (listeners_.empty()) {
        listeners_.on(this, &MonsterBuilder::callNextWaveEvent);
    }
    scheduleSpawnTick(kFirstSpawnDelay);
}

void MonsterBuilder::onExit() {
    listeners_.removeAll();
    Node::onExit();
}

void MonsterBuilder::scheduleSpawnTick(float delay) {
    schedule([this](float dt) { createMonsterUpdate(dt); }, kSpawnInterval,
             engine::Scheduler::kRepeatForever, delay, kSpawnKey);
}

// Both paths set give 3, as for (1, 2); (0, 2) gives 2, and an entry with neither, (0, 0), falls
// back to 1.
int MonsterBuilder::getPathTypeOf(const LevelMonster& entry) {
    int first = entry.monsterPath;
    int second = entry.monster2Path;
    if (first > 0) {
        return second > 0 ? 3 : first;
    }
    return second > 0 ? second : 1;
}

void MonsterBuilder::createMonsterUpdate(float dt) {
    spawnTick(dt);
    reportWaiting();
}

// The order of the checks matters. A frozen or stopped tick returns first, so it neither spawns
// nor adds to secondsWaited_, and an entry without an id is dropped before its batchNum could open
// a wave.
void MonsterBuilder::spawnTick(float dt) {
    if (GameManager::getInstance()->getIsInUseIce() || isStopBuilder_) {
        return;
    }
    LevelMonsterList waves = GameManager::getInstance()->getCurrLevelMonsterList();
    if (waves.empty()) {
        isEndBuilder_ = true;
        unschedule(kSpawnKey);
        return;
    }
    if (recordIndex_ < 0 || static_cast<size_t>(recordIndex_) >= waves.size()) {
        finishSpawning();
        return;
    }
    if (waveTimer_ < kWaveTimerReady) {
        waitForClearMap(dt);
        return;
    }
    const LevelMonster& entry = waves[static_cast<size_t>(recordIndex_)];
    if (entry.id < 1) {
        skipBrokenEntry(entry, "it has no id");
        return;
    }
    // recordIndex_ stays on this entry; when the gate opens, its batchNum equals currBatchNum_ and
    // it spawns. On a clear map, a wave begun at 0 s is announced at 1.5 s and sends its first
    // monster at 3 s.
    if (entry.batchNum > currBatchNum_) {
        beginWave(entry);
        return;
    }
    buildMonster(entry);
}

void MonsterBuilder::waitForClearMap(float dt) {
    if (!MonsterManager::getInstance()->getMonsterVec().empty()) {
        if (isNextWaveWaiting()) {
            secondsWaited_ += dt;
        }
        return;
    }
    // Exactly 0 means not yet announced. Adding dt below keeps the announcement from repeating,
    // and the early call closes first, so that no bonus is paid for a wave already on its way.
    if (waveTimer_ == 0) {
        earlyCallOpen_ = false;
        announceWave();
    }
    waveTimer_ += dt;
}

void MonsterBuilder::announceWave() const {
    if (currBatchNum_ == GameManager::getInstance()->getCurrLevelMaxBatch()) {
        GameEvents::send(GameEvents::MonsterLastWave{});
    }
    GameEvents::send(GameEvents::BatchChange{currBatchNum_});
    if (currBatchNum_ >= 1 && batchMonsterPathType_ >= 1) {
        GameEvents::send(GameEvents::PathEntry{currBatchNum_, batchMonsterPathType_});
    }
}

void MonsterBuilder::beginWave(const LevelMonster& entry) {
    waveTimer_ = 0;
    seqMonsterNum_ = 0;
    seqMonster2Num_ = 0;
    batchMonsterNum_ = 0;
    currBatchNum_ = entry.batchNum;
    batchMonsterPathType_ = getPathTypeOf(entry);
    earlyCallOpen_ = true;
    secondsWaited_ = 0;
}

// earlyCallOpen_ is cleared before anything is sent, so a listener that calls again gets 0 and no
// second bonus. Opening the gate here lets the next tick spawn even with monsters still on the
// map.
int MonsterBuilder::callNextWaveEarly() {
    if (!isNextWaveWaiting() || isStopBuilder_) {
        return 0;
    }
    const int bonus = EarlyCallBonus::forWait(secondsWaited_);
    earlyCallOpen_ = false;
    announceWave();
    waveTimer_ = kWaveTimerReady;
    if (bonus > 0) {
        GameEvents::send(GameEvents::MoneyChange{bonus});
    }
    reportWaiting();
    return bonus;
}

void MonsterBuilder::callNextWaveEvent(const GameEvents::CallNextWave& /*event*/) {
    callNextWaveEarly();
}

// Sends only on a change. reportedBonus_ starts at -1, so a first report with nothing waiting and
// a bonus of 0 still goes out.
void MonsterBuilder::reportWaiting() {
    const bool waiting = isNextWaveWaiting() && !isStopBuilder_;
    const int bonus = waiting ? EarlyCallBonus::forWait(secondsWaited_) : 0;
    if (waiting == reportedWaiting_ && bonus == reportedBonus_) {
        return;
    }
    reportedWaiting_ = waiting;
    reportedBonus_ = bonus;
    GameEvents::send(GameEvents::NextWaveWaiting{waiting, bonus});
}

void MonsterBuilder::finishSpawning() {
    isEndBuilder_ = true;
    MonsterManager::getInstance()->setIsOpenCheckGameEnd(true);
    unschedule(kSpawnKey);
    schedule([this](float dt) { checkGameIsEnd(dt); }, kGameEndCheckInterval, kEndCheckKey);
}

void MonsterBuilder::checkGameIsEnd(float /*dt*/) {
    if (MonsterManager::getInstance()->checkGameEnd()) {
        unschedule(kEndCheckKey);
    }
}

MonsterBuilder::Kind MonsterBuilder::firstKindOf(const LevelMonster& entry) {
    return {entry.monsterId, entry.monsterNum,      entry.monsterPath,
            entry.monsterHp, entry.monsterDiemoney, entry.monsterScale};
}

MonsterBuilder::Kind MonsterBuilder::secondKindOf(const LevelMonster& entry) {
    return {entry.monster2Id, entry.monster2Num,      entry.monster2Path,
            entry.monster2Hp, entry.monster2Diemoney, entry.monster2Scale};
}

// Both kinds are tested before either count moves, since isKindPresent logs only while both are 0.
// With num 3, ticks 1 to 3 spawn; tick 4 raises the count to 4, spawns nothing and ends the entry.
// With 2 of one kind and 5 of the other, the entry ends on tick 6.
void MonsterBuilder::buildMonster(const LevelMonster& entry) {
    Kind first = firstKindOf(entry);
    Kind second = secondKindOf(entry);
    MonsterInfo firstRecord;
    MonsterInfo secondRecord;
    bool hasFirst = isKindPresent(first, firstRecord);
    bool hasSecond = isKindPresent(second, secondRecord);
    if (!hasFirst && !hasSecond) {
        skipBrokenEntry(entry, "none of its monster kinds can walk");
        return;
    }
    if (hasFirst && seqMonsterNum_++ < first.num) {
        spawnMonster(firstRecord, first);
    }
    if (hasFirst) {
        // Counts ticks, the empty one included: a kind with num 3 adds 4.
        ++batchMonsterNum_;
    }
    if (hasSecond && seqMonster2Num_++ < second.num) {
        spawnMonster(secondRecord, second);
    }
    if (hasSecond) {
        ++batchMonsterNum_;
    }
    bool firstDone = !hasFirst || seqMonsterNum_ > first.num;
    bool secondDone = !hasSecond || seqMonster2Num_ > second.num;
    if (firstDone && secondDone) {
        leaveEntry();
    }
}

bool MonsterBuilder::isKindPresent(const Kind& kind, MonsterInfo& record) const {
    if (kind.id < 1 || kind.num < 1 || (kind.path != 1 && kind.path != 2)) {
        return false;
    }
    if (GameManager::getInstance()->getMovePositionsOfPath(kind.path).empty()) {
        return false;
    }
    record = getMonsterInfoById(kind.id);
    if (record.id < 1) {
        return false;
    }
    // Such a monster could neither walk nor die and would hold every later wave back.
    if (kind.hp < 1) {
        if (isEntryStart()) {
            engine::log("Monster kind %d in wave %d has no hit points and is left out.\n", kind.id,
                        currBatchNum_);
        }
        return false;
    }
    return true;
}

bool MonsterBuilder::isEntryStart() const {
    // A present kind counts every tick of its entry, so both counts are 0 only on the first.
    return seqMonsterNum_ == 0 && seqMonster2Num_ == 0;
}

// An unknown id yields a default record, which isKindPresent turns down by its id.
MonsterInfo MonsterBuilder::getMonsterInfoById(int id) const {
    for (const MonsterInfo& info : GameManager::getInstance()->getCurrMonsterList()) {
        if (info.id == id) {
            return info;
        }
    }
    return {};
}

void MonsterBuilder::spawnMonster(const MonsterInfo& record, const Kind& kind) {
    MonsterBase* monster = MonsterBase::create(record);
    if (!monster) {
        return;
    }
    monster->setPathEntry(kind.path);
    monster->setMonsterValue(kind.hp, kind.reward);
    float baseScale = monster->getIsBoss() ? kBossScale : kMonsterScale;
    // An entry scale of 1.5 gives a boss 1.2 and other monsters 0.9; 0 or less leaves the base
    // scale.
    monster->setScale(kind.scale > 0 ? kind.scale * baseScale : baseScale);
    MonsterMove* mover = MonsterMove::create();
    addChild(mover);
    // Listed before the first step: a monster that arrives at once must find itself listed to
    // leave the list, or the level could never be won.
    MonsterManager::getInstance()->addMonster(monster);
    mover->startMove(monster);
}

// Both counts must return to 0 along with the step, because isEntryStart reads them as the start
// of an entry; batchMonsterNum_ runs on through the wave.
void MonsterBuilder::leaveEntry() {
    seqMonsterNum_ = 0;
    seqMonster2Num_ = 0;
    ++recordIndex_;
}

void MonsterBuilder::skipBrokenEntry(const LevelMonster& entry, const char* reason) {
    engine::log("Wave entry %d of wave %d is skipped: %s.\n", entry.id, entry.batchNum, reason);
    leaveEntry();
}

// Stops first and runs again only if an entry of that wave is found; otherwise the builder stays
// stopped. currBatchNum_ already matches the entry, so beginWave is not reached: the gate is shut
// here instead, and the wave is announced once the map is clear, with no early call.
void MonsterBuilder::reBuilderWithBatchNum(int batchNum) {
    isStopBuilder_ = true;
    earlyCallOpen_ = false;
    currBatchNum_ = batchNum;
    waveTimer_ = 0;
    seqMonsterNum_ = 0;
    seqMonster2Num_ = 0;
    batchMonsterNum_ = 0;
    LevelMonsterList waves = GameManager::getInstance()->getCurrLevelMonsterList();
    for (size_t index = 0; index < waves.size(); ++index) {
        if (waves[index].id > 0 && waves[index].batchNum == batchNum) {
            batchMonsterPathType_ = getPathTypeOf(waves[index]);
            recordIndex_ = static_cast<int>(index);
            isStopBuilder_ = false;
            break;
        }
    }
    // The spawn clock was dropped after the last entry and must be started again; a running one is
    // left alone.
    if (isEndBuilder_) {
        isEndBuilder_ = false;
        scheduleSpawnTick(0);
    }
    reportWaiting();
}
