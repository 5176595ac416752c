#pragma once

#include "storage/LevelMonster.h"

namespace battle_test {

// A wave row of `firstNum` monsters of kind `firstId` (and `secondNum` of `secondId`) in wave
// `batch`; every other field as a new row has it.
inline LevelMonster waveRow(int id, int batch, int firstId, int firstNum, int secondId = 0,
                            int secondNum = 0) {
    LevelMonster entry;
    entry.id = id;
    entry.batchNum = batch;
    entry.monsterId = firstId;
    entry.monsterNum = firstNum;
    entry.monster2Id = secondId;
    entry.monster2Num = secondNum;
    return entry;
}

}  // namespace battle_test
