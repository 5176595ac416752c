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

bool TowerKind::mayAttack(int towerType, const MonsterInfo& monster) {
    switch (towerType) {
        case kArrow:
            return monster.arrowAttack == 1;
        case kTurret:
            return monster.thunderAttack == 1;
        case kThunder:
            return monster.turretAttack == 1;
        case kVenom:
            return monster.venomAttack == 1;
        default:
            return false;
    }
}
