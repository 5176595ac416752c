/*
 * Feeds a small hand-made set of battles to BalanceReport and compares its tables, difficulty
 * figures, findings and page text with exact expected values. The same six records go into each
 * report, so a change to them shifts the expected numbers in several tests at once. The last two
 * tests write the report into a temporary directory, first with a plotter that does not exist and
 * then with gnuplot, and read the files back.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bot/BalanceReport.h"
#include "tools/bot/BattleRecord.h"
#include "tools/bot/ReportPlots.h"

namespace {

using Outcome = BattleRecord::Outcome;

// Fills the fields a test does not care about from the ones it gives. The samples are just the two
// ends of the battle, with a fixed 300 gold at the start and 40 at the end whatever the waves say,
// and the towers built simply repeat the star count.
BattleRecord record(int level, const char* strategy, Outcome outcome, int lives, int maxLife,
                    int stars, int totalWaves, std::vector<BattleRecord::Sample> waves) {
    BattleRecord r;
    r.level = level;
    r.strategy = strategy;
    r.outcome = outcome;
    r.livesLeft = lives;
    r.maxLife = maxLife;
    r.stars = stars;
    r.totalWaves = totalWaves;
    r.waveStarts = std::move(waves);
    // Reads r.waveStarts because the parameter was moved from on the line above. The battle ends
    // 600 ticks after its last wave began: waves at 200 and 2000 give 2600, a single wave at 200
    // gives 800, and no waves give 0.
    r.ticks = r.waveStarts.empty() ? 0 : r.waveStarts.back().tick + 600;
    r.samples = {{0, maxLife, 300}, {r.ticks, lives, 40}};
    r.towersBuilt = stars;
    r.towersUpgraded = 1;
    return r;
}

// Three levels under two strategies: level 1 three-starred by greedy and lost by doing nothing;
// level 2 only two-starred and not lost by doing nothing; level 3 easier than level 2.
std::vector<BattleRecord> threeLevels() {
    return {
        record(1, "greedy", Outcome::Won, 19, 20, 3, 2, {{200, 20, 300}, {2000, 19, 60}}),
        record(1, "do-nothing", Outcome::Lost, 0, 20, 0, 2, {{200, 20, 300}}),
        record(2, "greedy", Outcome::Won, 14, 20, 2, 2, {{200, 20, 400}, {1800, 16, 90}}),
        record(2, "do-nothing", Outcome::Won, 1, 20, 0, 2, {{200, 20, 400}, {900, 6, 400}}),
        record(3, "greedy", Outcome::Won, 20, 20, 3, 2, {{200, 20, 500}, {1500, 20, 70}}),
        record(3, "do-nothing", Outcome::Lost, 0, 20, 0, 2, {{200, 20, 500}}),
    };
}

// Opens in binary so that picture bytes come back unchanged. A file that cannot be opened yields
// an empty string, which then fails the caller's comparison.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Owns a fresh directory for one test and removes it with all its content when the test leaves
// scope, also when an ASSERT returns early.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hearthward-report-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in the buffer it is given, so pattern holds
        // the real path afterwards. On failure the path stays empty.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TemporaryDirectory() {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(BalanceReportTest, TablesHoldEveryBattleWaveAndSample) {
    const BalanceReport report(threeLevels(), {"greedy", "do-nothing"});
    // The waves reached are the number of wave starts in the record: the lost battle on level 1
    // has one of two, hence "1,2" before its 800 ticks. The rows keep the order in which the
    // records were given.
    EXPECT_EQ(report.battlesCsv(),
              "level,strategy,outcome,lives_left,max_life,stars,waves_reached,total_waves,ticks,"
              "towers_built,towers_upgraded\n"
              "1,greedy,won,19,20,3,2,2,2600,3,1\n"
              "1,do-nothing,lost,0,20,0,1,2,800,0,1\n"
              "2,greedy,won,14,20,2,2,2,2400,2,1\n"
              "2,do-nothing,won,1,20,0,2,2,1500,0,1\n"
              "3,greedy,won,20,20,3,2,2,2100,3,1\n"
              "3,do-nothing,lost,0,20,0,1,2,800,0,1\n");
    EXPECT_EQ(report.wavesCsv(),
              "level,strategy,wave,tick,life,gold\n"
              "1,greedy,1,200,20,300\n"
              "1,greedy,2,2000,19,60\n"
              "1,do-nothing,1,200,20,300\n"
              "2,greedy,1,200,20,400\n"
              "2,greedy,2,1800,16,90\n"
              "2,do-nothing,1,200,20,400\n"
              "2,do-nothing,2,900,6,400\n"
              "3,greedy,1,200,20,500\n"
              "3,greedy,2,1500,20,70\n"
              "3,do-nothing,1,200,20,500\n");
    // The starting gold is 300 on every level here although the wave rows show 400 and 500,
    // because record() fixes the sample values itself.
    EXPECT_EQ(report.samplesCsv(),
              "level,strategy,tick,life,gold\n"
              "1,greedy,0,20,300\n"
              "1,greedy,2600,19,40\n"
              "1,do-nothing,0,20,300\n"
              "1,do-nothing,800,0,40\n"
              "2,greedy,0,20,300\n"
              "2,greedy,2400,14,40\n"
              "2,do-nothing,0,20,300\n"
              "2,do-nothing,1500,1,40\n"
              "3,greedy,0,20,300\n"
              "3,greedy,2100,20,40\n"
              "3,do-nothing,0,20,300\n"
              "3,do-nothing,800,0,40\n");
}

TEST(BalanceReportTest, DifficultyCountsLifeLostWhenWonAndWavesMissedWhenLost) {
    const std::vector<BattleRecord> records = threeLevels();
    // Won with 19 of 20 lives, so the share lost is 1/20 = 0.05.
    EXPECT_NEAR(BalanceReport::difficultyOf(records[0]), 0.05, 1e-12);
    // Lost after one of two waves: 1 for the loss plus 1/2 for the wave not reached.
    EXPECT_DOUBLE_EQ(BalanceReport::difficultyOf(records[1]), 1.5);
    BattleRecord lastWave = records[1];
    // With the second wave started no wave is missed, so only the 1 for the loss remains. A lost
    // battle therefore never scores below 1, while a won one stays below it as long as a life is
    // left.
    lastWave.waveStarts.push_back({900, 4, 300});
    EXPECT_DOUBLE_EQ(BalanceReport::difficultyOf(lastWave), 1.0);
}

TEST(BalanceReportTest, PageShowsOutcomesChecksAndWhyThePlotsAreMissing) {
    const BalanceReport report(threeLevels(), {"greedy", "do-nothing"});
    // Level 2 costs greedy 6 of 20 lives, which is 0.300, and level 3 costs none. The step from
    // level 1 (0.050) to level 2 rises and so gives no finding. The do-nothing battles are left
    // out of these figures.
    EXPECT_EQ(
        report.findings(),
        (std::vector<std::string>{
            "level 2 is won with 2 stars at best (greedy)", "level 2 is not lost by do-nothing",
            "the difficulty does not rise from level 2 (0.300) to level 3 (0.000)"}));
    // The run's seconds are printed with one decimal, 12.34 as 12.3, and the reason text is placed
    // after "The plots were skipped: ". No record belongs to adaptive or a novice, so the checks
    // that demand something of them fail on absent battles. The single pass is the check that sets
    // an upper limit, which holds with no three-starred levels. The median check fails on its own
    // numbers, 0.300 falling to 0.000.
    const std::string page = report.markdown({12.34, 8}, "gnuplot was not found.");
    EXPECT_EQ(
        page,
        "# Balance report\n\n"
        "6 battles of the first page, played headless through a player's taps: 12.3 s of wall "
        "time on 8 processes. Ticks are 1/60 s of game time. The tutorial is taken as seen, level "
        "tips are dismissed and the revive is declined.\n\n"
        "## Strategies\n\n"
        "- `greedy`: the cheapest tower on the free spot nearest a path's middle, then the "
        "cheapest upgrade\n"
        "- `do-nothing`: builds nothing\n\n"
        "## Outcomes\n\n"
        "Stars and lives left for a won battle, the wave reached for a lost one. A battle's "
        "difficulty is the share of life lost when won, 1 plus the share of waves not reached "
        "when lost; a level's is the mean over the strategies, do-nothing left out.\n\n"
        "| Level | greedy | do-nothing | Difficulty |\n"
        "|---:|---|---|---:|\n"
        "| 1 | ★★★ 19/20 | lost, wave 1/2 | 0.050 |\n"
        "| 2 | ★★☆ 14/20 | ☆☆☆ 1/20 | 0.300 |\n"
        "| 3 | ★★★ 20/20 | lost, wave 1/2 | 0.000 |\n\n"
        "## Checks\n\n"
        "Every level is to be won with three stars by at least one strategy, lost by do-nothing, "
        "and harder than the level before it.\n\n"
        "- level 2 is won with 2 stars at best (greedy)\n"
        "- level 2 is not lost by do-nothing\n"
        "- the difficulty does not rise from level 2 (0.300) to level 3 (0.000)\n\n"
        "## Checks of the page\n\n"
        "1 of 10 pass.\n\n"
        "- FAILS: every tower kind stands in adaptive's winning build on at least 3 levels. "
        "levels: arrow 0, turret 0, thunder 0, venom 0\n"
        "- FAILS: on every level 5-12 at least 3 strategies other than adaptive win (at least "
        "one star). winning strategies by level: none\n"
        "- passes: no single-kind strategy wins more than 4 of levels 5-12 with three stars. "
        "three-starred levels: none\n"
        "- FAILS: adaptive wins every level with three stars. 0 of 3 three-starred; short: "
        "level 1 (lost), level 2 (lost), level 3 (lost)\n"
        "- FAILS: from level 7 on adaptive loses some life on at least 4 levels. levels with "
        "life lost: none\n"
        "- FAILS: without its skills adaptive loses at least one of levels 9-12. "
        "adaptive-no-skills lost levels: none\n"
        "- FAILS: the novices win each of levels 1-3 for most seeds. seeds won: level 1: 0/0, "
        "level 2: 0/0, level 3: 0/0\n"
        "- FAILS: the novices' results fall as the page goes on (mean stars, a loss counting 0, "
        "over levels 1-4, 5-8 and 9-12). none\n"
        "- FAILS: the median strategy's difficulty never steps down from a level to the next, "
        "and the last level is harder than the first. median by level: 1: 0.050, 2: 0.300, 3: "
        "0.000\n"
        "- FAILS: the share of life adaptive loses never steps down from a level to the next. "
        "life lost by level: 1: not won, 2: not won, 3: not won\n\n"
        "## Plots\n\n"
        "The plots were skipped: gnuplot was not found.\n\n"
        "## Files\n\n"
        "- `battles.csv`: one row per battle\n"
        "- `waves.csv`: the tick, life and gold at each wave's start\n"
        "- `samples.csv`: life and gold once a second of battle\n"
        "- `plots/`: the plots' data and gnuplot scripts (run from this directory)\n");
}

TEST(BalanceReportTest, WrittenWithoutPlotsWhenThePlotterIsMissing) {
    TemporaryDirectory dir;
    const BalanceReport report(threeLevels(), {"greedy", "do-nothing"});
    std::string error;
    // The "report" directory does not exist yet, so write has to create it. A plotter that cannot
    // be found is not an error: write still returns true and the page states the reason.
    ASSERT_TRUE(
        report.write((dir.path() / "report").string(), {1, 1}, "hearthward-no-such-plotter", error))
        << error;
    // What lands on disk must be the very text battlesCsv returns, with nothing added or
    // converted.
    EXPECT_EQ(readFile(dir.path() / "report" / BalanceReport::kBattlesFile), report.battlesCsv());
    const std::string page = readFile(dir.path() / "report" / BalanceReport::kPageFile);
    EXPECT_NE(page.find("The plots were skipped: hearthward-no-such-plotter was not found."),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "report" / ReportPlots::kStarsPicture));
}

TEST(BalanceReportTest, GnuplotDrawsThePicturesThePageShows) {
    TemporaryDirectory dir;
    const BalanceReport report(threeLevels(), {"greedy", "do-nothing"});
    std::string error;
    // Needs gnuplot on the machine running the test; without it the picture checks below fail.
    ASSERT_TRUE(report.write(dir.path().string(), {1, 1}, "gnuplot", error)) << error;
    const std::string page = readFile(dir.path() / BalanceReport::kPageFile);
    for (const char* picture : {ReportPlots::kStarsPicture, ReportPlots::kLivesPicture,
                                ReportPlots::kGoldPicture, ReportPlots::kDamagePicture}) {
        // The parentheses match the target of a Markdown image or link, so a picture's name merely
        // mentioned in the page's text does not count.
        EXPECT_NE(page.find(std::string("(") + picture + ")"), std::string::npos) << picture;
        // The first eight bytes of every PNG file are this fixed signature, so the check tells a
        // real picture from an empty or wrongly formatted file without comparing pixels. For a
        // missing picture readFile gives an empty string, and substr(0, 8) of that is valid and
        // simply differs.
        EXPECT_EQ(readFile(dir.path() / picture).substr(0, 8), "\x89PNG\r\n\x1a\n") << picture;
    }
}

}  // namespace
