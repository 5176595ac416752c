#pragma once

#include "storage/MonsterInfo.h"

// What sets the four tower kinds apart besides their data: the fire sound and the monster
// flag that lets a kind attack.
class TowerKind {
public:
    enum Type : int {
        kArrow = 0,
        kTurret = 1,
        kThunder = 2,
        kVenom = 3,
    };
    static constexpr int kCount = 4;

    static bool isKnown(int towerType) { return towerType >= kArrow && towerType <= kVenom; }
    // The sound id played on each shot; 0 for an unknown kind, which stays silent.
    static int fireSoundId(int towerType);
    // The turret and the thunder tower read each other's flag; only the value 1 allows. Inline:
    // every tower asks it of every monster it scans.
    static bool mayAttack(int towerType, const MonsterInfo& monster) {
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
};
