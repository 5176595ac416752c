/*
 * Maps each tower kind to the id of its shot sound.
 */
#include "battle/TowerKind.h"

#include "storage/MonsterInfo.h"

int TowerKind::fireSoundId(int towerType) {
    switch (towerType) {
        case kArrow:
            return 13;
        case kTurret:
            return 15;
        case kThunder:
            return 14;
        case kVenom:
            return 16;
        default:
            return 0;
    }
}
