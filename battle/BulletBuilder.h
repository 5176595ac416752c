#pragma once

class BulletBase;
class MonsterBase;
class TowerBase;

// Makes the bullets of a tower's shots: placed and turned for the tower's kind, registered, and
// (except for the thunder beam) already on their way.
class BulletBuilder {
public:
    static BulletBase* createBullet(TowerBase* tower, MonsterBase* target);
};
