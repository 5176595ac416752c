/*
 * Folds one batch's rows into a list of distinct monster kinds, then marks each kind against the
 * built towers. Marking comes last because it walks the finished list, which hasBoss reads too.
 */
#include "battle/WavePreview.h"

#include <algorithm>

#include "battle/TowerKind.h"

WavePreview WavePreview::of(const LevelMonsterList& waves, int batchNum, const MonsterList& kinds,
                            const std::vector<int>& builtTowerTypes) {
    WavePreview preview;
    for (const LevelMonster& entry : waves) {
        if (entry.id < 1 || entry.batchNum != batchNum) {
            continue;
        }
        // A row has two monster slots; add() drops one whose id or count is below 1.
        preview.add(entry.monsterId, entry.monsterNum, kinds);
        preview.add(entry.monster2Id, entry.monster2Num, kinds);
    }
    preview.markEscapes(builtTowerTypes);
    return preview;
}

void WavePreview::add(int monsterId, int count, const MonsterList& kinds) {
    if (monsterId < 1 || count < 1) {
        return;
    }
    const auto seen = std::find_if(kinds_.begin(), kinds_.end(), [monsterId](const Kind& kind) {
        return kind.monster.id == monsterId;
    });
    // Rows of 5 and 3 of one monster give a single entry of 8, at the first one's place.
    if (seen != kinds_.end()) {
        seen->count += count;
        return;
    }
    const auto record =
        std::find_if(kinds.begin(), kinds.end(),
                     [monsterId](const MonsterInfo& kind) { return kind.id == monsterId; });
    if (record != kinds.end()) {
        kinds_.push_back({*record, count, false});
    }
}

void WavePreview::markEscapes(const std::vector<int>& builtTowerTypes) {
    for (Kind& kind : kinds_) {
        // One built type that cannot attack is enough, even if others can; with no towers nothing
        // is marked.
        kind.escapesSomeTower = std::any_of(
            builtTowerTypes.begin(), builtTowerTypes.end(),
            [&kind](int towerType) { return !TowerKind::mayAttack(towerType, kind.monster); });
    }
}

bool WavePreview::hasBoss() const {
    return std::any_of(kinds_.begin(), kinds_.end(),
                       [](const Kind& kind) { return kind.monster.isBoss != 0; });
}
