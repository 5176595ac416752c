#pragma once

#include <vector>

#include "storage/LevelMonster.h"
#include "storage/MonsterInfo.h"

// What a coming wave brings, read from the level's wave rows: each monster kind once, in the
// order it first comes, with how many of it the rows list, whether some kind of tower already
// built cannot hit it, and whether a boss comes.
class WavePreview {
public:
    struct Kind {
        MonsterInfo monster;
        int count = 0;
        bool escapesSomeTower = false;
    };

    // `builtTowerTypes` may repeat a kind; rows without an id, unknown kinds and counts below 1
    // are left out, as the spawner leaves them out.
    static WavePreview of(const LevelMonsterList& waves, int batchNum, const MonsterList& kinds,
                          const std::vector<int>& builtTowerTypes);

    const std::vector<Kind>& getKinds() const { return kinds_; }
    bool hasBoss() const;
    bool isEmpty() const { return kinds_.empty(); }

private:
    void add(int monsterId, int count, const MonsterList& kinds);
    void markEscapes(const std::vector<int>& builtTowerTypes);

    std::vector<Kind> kinds_;
};
