#pragma once

// What one hit does to one monster.
struct BeHurtInfo {
    int hurtHp = 0;
    // A fraction of the base speed; only values strictly between 0 and 1 slow a monster.
    float slowSpeedPre = 0;
    float slowDuration = 0;
    float stopDuration = 0;
    // The tower kind that dealt the hit; kFromSkill for the bombs.
    int source = kFromSkill;

    static constexpr int kFromSkill = -1;

    bool operator==(const BeHurtInfo&) const = default;
};
