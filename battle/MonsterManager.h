#pragma once

#include <memory>
#include <vector>

#include "engine/core/ObservedLink.h"
#include "engine/core/RefPtr.h"
#include "util/Singleton.h"

class MonsterBase;
class MonsterLayer;

// The battle's live monsters, held in the order they were spawned (earlier ones first), and the
// layer they walk on. A dying monster stays listed until its death animation ends, so the level
// is won only once the last one has gone.
class MonsterManager : public Singleton<MonsterManager> {
public:
    // Lists the monster and puts it on the monster layer.
    void addMonster(MonsterBase* monster);
    void removeMonster(MonsterBase* monster);
    // Lets go of every monster; their nodes stay where they are.
    void clearManager();
    const std::vector<engine::RefPtr<MonsterBase>>& getMonsterVec() const { return monsters_; }

    // Observed, not held: the layer unlinks itself when it leaves.
    void setMonsterLayer(MonsterLayer* layer) { monsterLayer_.set(layer); }
    MonsterLayer* getMonsterLayer() const { return monsterLayer_.get(); }
    void unlinkMonsterLayer(const MonsterLayer* layer) { monsterLayer_.clearIf(layer); }

    virtual bool getIsOpenCheckGameEnd() const { return isOpenCheckGameEnd_; }
    virtual void setIsOpenCheckGameEnd(bool open) { isOpenCheckGameEnd_ = open; }
    // Reports a won level once every wave has been spawned and no monster is left.
    bool checkGameEnd();

    MonsterManager();
    virtual ~MonsterManager();
    MonsterManager(const MonsterManager&) = delete;
    MonsterManager& operator=(const MonsterManager&) = delete;

private:
    std::vector<engine::RefPtr<MonsterBase>> monsters_;
    engine::ObservedLink<MonsterLayer> monsterLayer_;
    bool isOpenCheckGameEnd_ = false;
};
