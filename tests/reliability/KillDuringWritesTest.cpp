/*
 * Forks a writer that stamps round numbers into the settings store or the game database, kills it
 * at random moments, and has the parent check what is left on disk. Both tests write round 0 from
 * the parent, then hand a KilledWriter and a check to killRepeatedly. The check gets the last
 * finished round and demands that a value reads as that round or the next. Each new child starts
 * at the round after the last finished one, so a half-written round is written again from its
 * beginning. KillFigures gathers the counts that are printed and asserted at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tests/reliability/KilledWriter.h"
#include "tests/storage/StorageFixture.h"

namespace {

using reliability_test::KilledWriter;
using std::chrono::microseconds;

// The suite kills each writer this often; scripts/fuzz.sh asks for more.
int killCount() {
    // atoi gives 0 for text that does not start with a number, so an unset, empty, non-numeric,
    // zero or negative setting falls back to 100.
    const char* chosen = std::getenv("HEARTHWARD_KILL_COUNT");
    const int count = chosen ? std::atoi(chosen) : 0;
    return count > 0 ? count : 100;
}

// With the default 100 kills a passing settings run shows 101 stores and 1010 values: the timing
// run at the start is checked too, at ten values a store, but is not counted as a kill.
struct KillFigures {
    int kills = 0;
    int storesChecked = 0;
    int valuesChecked = 0;
    int valuesLost = 0;
    // Kills after which the disk held some of the round the child had not finished: proof that
    // kills landed inside rounds, not only between them.
    int killsInsideRounds = 0;

    void report(const char* what) const {
        std::printf(
            "%s: %d kills, %d stores checked, %d values checked, %d values lost, "
            "%d kills inside a round\n",
            what, kills, storesChecked, valuesChecked, valuesLost, killsInsideRounds);
        ::testing::Test::RecordProperty("kills", kills);
        ::testing::Test::RecordProperty("values_lost", valuesLost);
    }
};

// Kills `writer` `killCount()` times at moments spread over its rounds; `check(round)` inspects the
// disk after each kill, given the last round the child finished, and returns whether some of the
// next round was already there.
void killRepeatedly(const KilledWriter& writer, KillFigures& figures,
                    const std::function<bool(int)>& check) {
    std::mt19937 random(20240611);
    const auto begin = std::chrono::steady_clock::now();
    // A first run that asks for three rounds and is killed without delay measures the pace. Its
    // time includes the fork and the child's start: 30 ms for 3 finished rounds gives 10 ms a
    // round.
    int last = writer.runAndKill(1, 3, microseconds(0));
    // last is 0 when the child finished no round; max keeps that from dividing by zero.
    const auto perRound =
        std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now() - begin) /
        std::max(last, 1);
    check(last);
    std::uniform_int_distribution<int> roundsBeforeKill(0, 2);
    // The delay reaches one and a half rounds, so a kill can land anywhere in the next round or in
    // the one after: at 10 ms a round it is drawn from 0 to 15 ms.
    std::uniform_int_distribution<long> delay(0, perRound.count() * 3 / 2);
    for (int kill = 0; kill < killCount(); ++kill) {
        // Starting at last + 1 keeps the numbering unbroken: if this child finishes nothing, last
        // stays as it was, and the disk may still hold just that round and the next.
        last = writer.runAndKill(last + 1, roundsBeforeKill(random), microseconds(delay(random)));
        ++figures.kills;
        figures.killsInsideRounds += check(last) ? 1 : 0;
        // Stops at the first failure, since later children would write over the state that failed.
        // Unless that was the last kill, the count then falls short of killCount() and the test
        // reports that too.
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

class KillDuringWritesTest : public storage_test::StorageFixture {
protected:
    KillFigures figures_;

    // One value that must read as its old or its new round.
    template <typename Value>
    bool expectOldOrNew(const char* key, Value onDisk, Value old, Value next) {
        ++figures_.valuesChecked;
        if (onDisk != old && onDisk != next) {
            ++figures_.valuesLost;
            ADD_FAILURE() << key << " reads " << onDisk << ", neither " << old << " nor " << next;
        }
        // True only when the value proves that the next round had begun. Where two rounds share a
        // value it proves nothing: music is false in both round 1 and round 2, so the answer there
        // is false.
        return onDisk == next && old != next;
    }
};

// Every kind of value the game keeps in the settings store, stamped with the round.
struct ProgressRound {
    static int gems(int round) { return round * 10; }
    static int iceCharges(int round) { return round + 1; }
    static int bombCharges(int round) { return round + 2; }
    static int bigBombCharges(int round) { return round + 3; }
    static int openedLevel(int round) { return round % 50 + 1; }
    static int stars(int round) { return round; }
    static bool sound(int round) { return round % 2 == 0; }
    static bool music(int round) { return round % 3 == 0; }
    // Holds the characters the file format has to escape.
    static std::string nickname(int round) {
        // The length 4 is needed because the literal begins with a NUL byte; without it that
        // string would be built empty and the tail lost.
        return "player\r" + std::to_string(round) + std::string("\0\xe6\x96\x87", 4);
    }
    static std::string pageCode(int round) { return "page" + std::to_string(round); }

    static void write(int round) {
        UserDefaultUtil::setUserGemStone(gems(round));
        UserDefaultUtil::setIceSkillNum(iceCharges(round));
        UserDefaultUtil::setBombSkillNum(bombCharges(round));
        UserDefaultUtil::setBigBombSkillNum(bigBombCharges(round));
        UserDefaultUtil::setUserLevelID(1, openedLevel(round));
        UserDefaultUtil::setUserLevelStar(1, 1, stars(round));
        UserDefaultUtil::setOpenSound(sound(round));
        UserDefaultUtil::setOpenMusic(music(round));
        UserDefaultUtil::setUserNicename(nickname(round));
        UserDefaultUtil::setCurrPlayPageCode(pageCode(round));
    }
};

TEST_F(KillDuringWritesTest, ProgressAndSettingsAreOldOrNewAfterEveryKill) {
    const std::string storePath = writable_.file("UserDefault.xml");
    const KilledWriter writer([&] { store().open(storePath); }, ProgressRound::write);
    ProgressRound::write(0);

    killRepeatedly(writer, figures_, [&](int last) {
        // The child's writes are not in the parent's memory, so the store is read from disk again
        // before the getters are asked.
        reopenStore();
        ++figures_.storesChecked;
        const int next = last + 1;
        bool inside = false;
        using P = ProgressRound;
        // With last = 7 the gems may read 70 or 80. The |= evaluates its right side even when
        // inside is already true, where || would skip the remaining checks.
        inside |= expectOldOrNew("gems", UserDefaultUtil::getUserGemStone(), P::gems(last),
                                 P::gems(next));
        inside |= expectOldOrNew("ice", UserDefaultUtil::getIceSkillNum(), P::iceCharges(last),
                                 P::iceCharges(next));
        inside |= expectOldOrNew("bomb", UserDefaultUtil::getBombSkillNum(), P::bombCharges(last),
                                 P::bombCharges(next));
        inside |= expectOldOrNew("big bomb", UserDefaultUtil::getBigBombSkillNum(),
                                 P::bigBombCharges(last), P::bigBombCharges(next));
        inside |= expectOldOrNew("opened level", UserDefaultUtil::getUserLevelID(1),
                                 P::openedLevel(last), P::openedLevel(next));
        inside |= expectOldOrNew("stars", UserDefaultUtil::getUserLevelStar(1, 1), P::stars(last),
                                 P::stars(next));
        inside |=
            expectOldOrNew("sound", UserDefaultUtil::isOpenSound(), P::sound(last), P::sound(next));
        inside |=
            expectOldOrNew("music", UserDefaultUtil::isOpenMusic(), P::music(last), P::music(next));
        inside |= expectOldOrNew("nickname", UserDefaultUtil::getUserNicename(), P::nickname(last),
                                 P::nickname(next));
        inside |= expectOldOrNew("page code", UserDefaultUtil::getCurrPlayPageCode(),
                                 P::pageCode(last), P::pageCode(next));
        EXPECT_FALSE(std::filesystem::exists(storePath + ".damaged")) << "the file was set aside";
        return inside;
    });

    figures_.report("settings store");
    EXPECT_EQ(figures_.valuesLost, 0);
    EXPECT_EQ(figures_.kills, killCount());
}

// A base-data update and a wave update, each one batch, stamped with the round.
struct DownloadRound {
    // The wave query in the test below spells this number out as id <= 6, so the two must change
    // together.
    static constexpr int kRowsPerTable = 6;
    static constexpr const char* kBaseTables[] = {"t_tf_page", "t_tf_level", "t_tf_tower",
                                                  "t_tf_monster"};

    static std::string stamp(int round) { return "round-" + std::to_string(round); }

    template <typename Record>
    static std::vector<Record> records(int round) {
        std::vector<Record> list(kRowsPerTable);
        for (int i = 0; i < kRowsPerTable; ++i) {
            list[i].id = i + 1;
            list[i].versionNum = stamp(round);
            list[i].status = 1;
        }
        return list;
    }

    // The writer is killed at any moment, so what its steps report is never looked at: the
    // parent checks the database it leaves.
    static void write(int round) {
        DBDataAccess& data = *DBDataAccess::getInstance();
        // The two batches end apart from each other: a kill between them may leave the base tables
        // at this round and the wave rows at the one before. So the test compares stamps across
        // the base tables but checks the waves alone.
        data.beginBatchBaseData();
        data.addPageData(records<PageInfo>(round));
        data.addLevelData(records<LevelInfo>(round));
        data.addTowerData(records<TowerInfo>(round));
        data.addMonsterData(records<MonsterInfo>(round));
        static_cast<void>(data.endBatchBaseData());

        static_cast<void>(data.beginBatchLevelMonsterData());
        static_cast<void>(data.deleteLevelMonsterTempData());
        for (const LevelMonster& row : records<LevelMonster>(round)) {
            static_cast<void>(data.addLevelMonsterTempWithInfo(row));
        }
        static_cast<void>(data.addLevelMonsterData());
        static_cast<void>(data.endBatchLevelMonsterData());
    }
};

TEST_F(KillDuringWritesTest, DownloadBatchesAreOldOrNewAfterEveryKill) {
    std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db", workingCopy());
    std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db", shippedCopy());
    const KilledWriter writer([] {}, DownloadRound::write);
    DownloadRound::write(0);

    killRepeatedly(writer, figures_, [&](int last) {
        // The next launch: the check must keep the working copy, which holds the downloads.
        DBUtil::getInstance()->initDB();
        storage_test::SqliteFile file(workingCopy());
        ++figures_.storesChecked;
        EXPECT_EQ(file.scalar("pragma integrity_check"), "ok");
        bool inside = false;
        // Empty until the first table is read, then that table's stamp. With last = 7, pages at
        // round-7 and towers at round-8 would each pass as old or new; comparing both with this
        // stamp is what fails such a split batch.
        std::string baseStamp;
        for (const char* table : DownloadRound::kBaseTables) {
            // Only the rows the rounds write: shipped rows of other ids stay as they are.
            const std::string ours = std::string(" from ") + table +
                                     " where id <= " + std::to_string(DownloadRound::kRowsPerTable);
            // Two stamps mean that a table mixes rounds, none that its rows are gone. With exactly
            // one, the first row read below speaks for all six.
            const auto stamps = file.rows("select distinct version_num" + ours);
            EXPECT_EQ(stamps.size(), 1u) << table << " holds rows of several rounds";
            EXPECT_EQ(file.scalar("select count(*)" + ours),
                      std::to_string(DownloadRound::kRowsPerTable))
                << table;
            const std::string onDisk = file.scalar("select version_num" + ours);
            inside |= expectOldOrNew(table, onDisk, DownloadRound::stamp(last),
                                     DownloadRound::stamp(last + 1));
            if (baseStamp.empty()) {
                baseStamp = onDisk;
            }
            EXPECT_EQ(onDisk, baseStamp) << "one base-data batch was kept in part";
        }
        const auto waveStamps =
            file.rows("select distinct version_num from t_tf_level_monster where id <= 6");
        EXPECT_EQ(waveStamps.size(), 1u) << "the wave rows hold several rounds";
        inside |=
            expectOldOrNew("t_tf_level_monster",
                           file.scalar("select version_num from t_tf_level_monster where id = 1"),
                           DownloadRound::stamp(last), DownloadRound::stamp(last + 1));
        EXPECT_EQ(file.scalar("select count(*) from t_tf_level_monster_temp"), "0");
        return inside;
    });

    figures_.report("game database");
    EXPECT_EQ(figures_.valuesLost, 0);
    EXPECT_EQ(figures_.kills, killCount());
}

}  // namespace
