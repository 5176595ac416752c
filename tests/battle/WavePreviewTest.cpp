/*
 * Checks the summary of one wave against a small hand-made set of monster kinds and wave rows.
 * Both tests ask WavePreview::of about the same rows: one leaves the list of built towers empty
 * and compares counts and the boss flag, the other varies that list and reads the mark on each
 * kind. Expected counts are ordered lists, so the order of the kinds is checked too.
 */
#include "battle/WavePreview.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/TowerKind.h"
#include "tests/battle/WaveRows.h"

namespace {

// Thunder, turret and venom are fixed at 1, so the arrow is the one tower kind that can tell two
// kinds apart.
MonsterInfo kind(int id, bool arrowMayHit, int isBoss = 0) {
    MonsterInfo info;
    info.id = id;
    info.arrowAttack = arrowMayHit ? 1 : 0;
    info.thunderAttack = 1;
    info.turretAttack = 1;
    info.venomAttack = 1;
    info.isBoss = isBoss;
    return info;
}

using battle_test::waveRow;

std::vector<std::pair<int, int>> countsOf(const WavePreview& preview) {
    std::vector<std::pair<int, int>> counts;
    for (const WavePreview::Kind& shown : preview.getKinds()) {
        counts.emplace_back(shown.monster.id, shown.count);
    }
    return counts;
}

// Kind 2 the arrow cannot hit; kind 3 is a boss.
const MonsterList kKinds = {kind(1, true), kind(2, false), kind(3, true, 1)};
const LevelMonsterList kWaves = {
    waveRow(1, 1, 1, 5),
    // Wave 2: two rows of kind 1 add up; kind 2 once; a row without an id and an unknown kind
    // and a count of 0 are left out, as the spawner leaves them.
    waveRow(2, 2, 1, 3, 2, 2), waveRow(3, 2, 1, 4), waveRow(0, 2, 1, 9), waveRow(4, 2, 77, 3),
    waveRow(5, 2, 2, 0), waveRow(6, 3, 3, 1, 1, 6)};

TEST(WavePreviewTest, TheCountsComeFromTheWavesRows) {
    const struct {
        int batch;
        std::vector<std::pair<int, int>> counts;
        bool boss;
    } cases[] = {
        {1, {{1, 5}}, false},
        {2, {{1, 7}, {2, 2}}, false},
        {3, {{3, 1}, {1, 6}}, true},
        {4, {}, false},
    };
    // In wave 2 kind 1 comes to 3 + 4 = 7 over two rows; wave 4 has no rows and must give an empty
    // preview, not an error.
    for (const auto& c : cases) {
        const WavePreview preview = WavePreview::of(kWaves, c.batch, kKinds, {});
        EXPECT_EQ(countsOf(preview), c.counts) << "wave " << c.batch;
        EXPECT_EQ(preview.hasBoss(), c.boss) << "wave " << c.batch;
    }
}

TEST(WavePreviewTest, AKindIsMarkedWhenSomeBuiltTowerKindCannotHitIt) {
    const struct {
        std::vector<int> built;
        bool kindTwoMarked;
    } cases[] = {
        {{}, false},
        {{TowerKind::kTurret, TowerKind::kThunder}, false},
        {{TowerKind::kTurret, TowerKind::kArrow, TowerKind::kArrow}, true},
    };
    for (const auto& c : cases) {
        const WavePreview preview = WavePreview::of(kWaves, 2, kKinds, c.built);
        // Fatal on purpose, since both entries are indexed next.
        ASSERT_EQ(preview.getKinds().size(), 2u);
        EXPECT_FALSE(preview.getKinds()[0].escapesSomeTower);
        EXPECT_EQ(preview.getKinds()[1].escapesSomeTower, c.kindTwoMarked);
    }
}

}  // namespace
