/*
 * Turns a set of battle records into CSV files, plots and a Markdown page. summaries() reduces the
 * battles to one entry per level, from which findings() and the outcome table are made, while the
 * CSV files list the raw records. PageChecks and ReportPlots are given the report itself and read
 * from it. write() puts everything on disk and makes the page last, because the page must say
 * whether the plots were made.
 */
#include "tools/bot/BalanceReport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <set>
#include <sstream>

#include "tools/bot/BattleView.h"
#include "tools/bot/OneKindStrategy.h"
#include "tools/bot/PageChecks.h"
#include "tools/bot/ReportPlots.h"
#include "tools/bot/StrategyCatalog.h"

namespace {

// The classic locale keeps the decimal sign a point whatever the global locale is; 2.0 / 3 with 3
// digits gives "0.667".
std::string fixed(double value, int digits) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(digits) << value;
    return out.str();
}

// A wave counts as reached once it has started, since there is one sample for each start.
int wavesReached(const BattleRecord& record) {
    return static_cast<int>(record.waveStarts.size());
}

std::string starRow(int stars) {
    std::string row;
    for (int i = 0; i < 3; ++i) {
        row += i < stars ? "★" : "☆";
    }
    return row;
}

// The stream is closed before it is tested, so that an error that only shows when the buffer is
// flushed is reported too. Binary mode keeps the line ends as they are on every platform.
bool writeFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// "arrow 3, 2; thunder 4": each kind's towers by grade, highest first.
std::string buildOf(const BattleRecord& record) {
    std::string text;
    for (int kind = 0; kind < BattleView::kKinds; ++kind) {
        std::vector<int> grades;
        for (const BattleRecord::Tower& tower : record.towers) {
            if (tower.kind == kind) {
                grades.push_back(tower.grade);
            }
        }
        if (grades.empty()) {
            continue;
        }
        // Sorting through reverse iterators puts the highest grade first.
        std::sort(grades.rbegin(), grades.rend());
        text += std::string(text.empty() ? "" : "; ") + OneKindStrategy::kindName(kind) + " ";
        for (std::size_t i = 0; i < grades.size(); ++i) {
            text += (i == 0 ? "" : ", ") + std::to_string(grades[i]);
        }
    }
    return text.empty() ? "no tower" : text;
}

// Places below kKinds are tower kinds and those after them are named bombs. Each share is rounded
// by itself, so they need not add up to 100: three equal sources give 33% each.
std::string damageShareOf(const BattleRecord& record) {
    long total = 0;
    for (long hitPoints : record.damage) {
        total += hitPoints;
    }
    // Also keeps the shares below from being divided by zero.
    if (total <= 0) {
        return "no damage";
    }
    std::string text;
    for (std::size_t place = 0; place < record.damage.size(); ++place) {
        const char* source = place < static_cast<std::size_t>(BattleView::kKinds)
                                 ? OneKindStrategy::kindName(static_cast<int>(place))
                                 : "bombs";
        text += std::string(text.empty() ? "" : ", ") + source + " " +
                fixed(100.0 * static_cast<double>(record.damage[place]) / total, 0) + "%";
    }
    return text;
}

// "wave 9 (-1), wave 12 (-2)": the life each wave cost, from the life at the next one's start.
std::string lifeLostByWave(const BattleRecord& record) {
    std::string text;
    for (std::size_t wave = 0; wave < record.waveStarts.size(); ++wave) {
        // The last wave has no next start, so it is measured against the life at the end of the
        // battle. With 10 life at the start of wave 1 and 8 at the start of wave 2, the text is
        // "wave 1 (-2)".
        const int after = wave + 1 < record.waveStarts.size() ? record.waveStarts[wave + 1].life
                                                              : record.livesLeft;
        const int lost = record.waveStarts[wave].life - after;
        if (lost > 0) {
            text += std::string(text.empty() ? "" : ", ") + "wave " + std::to_string(wave + 1) +
                    " (-" + std::to_string(lost) + ")";
        }
    }
    return text.empty() ? "none" : text;
}

}  // namespace

// The order of the given strategies becomes the order of the table's columns. A strategy found
// only in the records is added at the end, so that none of its battles is left out of the table.
BalanceReport::BalanceReport(std::vector<BattleRecord> records, std::vector<std::string> strategies)
    : records_(std::move(records)), strategies_(std::move(strategies)) {
    for (const BattleRecord& record : records_) {
        if (std::find(strategies_.begin(), strategies_.end(), record.strategy) ==
            strategies_.end()) {
            strategies_.push_back(record.strategy);
        }
    }
}

// The set sorts the levels and drops repeats; findings() relies on the ascending order when it
// compares neighbours.
std::vector<int> BalanceReport::levels() const {
    std::set<int> levels;
    for (const BattleRecord& record : records_) {
        levels.insert(record.level);
    }
    return {levels.begin(), levels.end()};
}

// With two records for the same level and strategy the first one wins, while the CSV files list
// both. The pointer leads into records_, so it must not outlive the report. Null means that this
// battle was not played.
const BattleRecord* BalanceReport::find(int level, const std::string& strategy) const {
    for (const BattleRecord& record : records_) {
        if (record.level == level && record.strategy == strategy) {
            return &record;
        }
    }
    return nullptr;
}

// Puts won and lost battles on one scale: a win with 15 of 20 lives left is 0.25, and a loss after
// reaching 9 of 12 waves is 1.25. Battles that are unfinished or failed are scored like lost ones.
double BalanceReport::difficultyOf(const BattleRecord& record) {
    if (record.outcome == BattleRecord::Outcome::Won) {
        return record.maxLife > 0 ? 1.0 - static_cast<double>(record.livesLeft) / record.maxLife
                                  : 0.0;
    }
    if (record.totalWaves <= 0) {
        // With no wave count there is no share to work out, so the battle gets the top of the
        // scale.
        return 2.0;
    }
    const int missed = std::max(0, record.totalWaves - wavesReached(record));
    return 1.0 + static_cast<double>(missed) / record.totalWaves;
}

// One entry per level in ascending order. Strategies without a battle on a level are skipped and
// do not weigh on its mean.
std::vector<BalanceReport::LevelSummary> BalanceReport::summaries() const {
    std::vector<LevelSummary> result;
    for (int level : levels()) {
        LevelSummary summary;
        summary.level = level;
        double total = 0;
        int counted = 0;
        for (const std::string& strategy : strategies_) {
            const BattleRecord* record = find(level, strategy);
            if (!record) {
                continue;
            }
            // The idle strategy is there to lose, so it only answers whether the level can be
            // lost. Counting it would raise the mean of every level it played.
            if (strategy == kIdleStrategy) {
                summary.lostByIdle = record->outcome == BattleRecord::Outcome::Lost;
                continue;
            }
            total += difficultyOf(*record);
            ++counted;
            // A later strategy must have strictly more stars to take over, so a tie goes to the
            // one listed first. The test for an empty name lets the first win in, whatever its
            // stars.
            if (record->outcome == BattleRecord::Outcome::Won &&
                (summary.bestStrategy.empty() || record->stars > summary.bestStars)) {
                summary.bestStars = record->stars;
                summary.bestStrategy = strategy;
            }
        }
        // A level played by the idle strategy alone keeps its difficulty unset, which the table
        // shows as "-" and findings() passes over.
        if (counted > 0) {
            summary.difficulty = total / counted;
        }
        result.push_back(summary);
    }
    return result;
}

// Each line names one broken rule, and a level can have several. An empty result is what
// checksSection() reports as a pass.
std::vector<std::string> BalanceReport::findings() const {
    std::vector<std::string> found;
    const std::vector<LevelSummary> all = summaries();
    for (const LevelSummary& summary : all) {
        const std::string level = "level " + std::to_string(summary.level);
        if (summary.bestStrategy.empty()) {
            found.push_back(level + " is won by no strategy");
        } else if (summary.bestStars < 3) {
            found.push_back(level + " is won with " + std::to_string(summary.bestStars) +
                            (summary.bestStars == 1 ? " star" : " stars") + " at best (" +
                            summary.bestStrategy + ")");
        }
        if (summary.lostByIdle == false) {
            found.push_back(level + " is not lost by " + kIdleStrategy);
        }
    }
    // Neighbours are levels that have records, not consecutive numbers: with levels 1, 2 and 4,
    // level 4 is compared with level 2. An equal difficulty counts as not rising.
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (!all[i - 1].difficulty || !all[i].difficulty) {
            continue;
        }
        if (*all[i].difficulty <= *all[i - 1].difficulty) {
            found.push_back(
                "the difficulty does not rise from level " + std::to_string(all[i - 1].level) +
                " (" + fixed(*all[i - 1].difficulty, 3) + ") to level " +
                std::to_string(all[i].level) + " (" + fixed(*all[i].difficulty, 3) + ")");
        }
    }
    return found;
}

// The fields are written without quotes, so a strategy's name must not contain a comma. The order
// of the values has to follow the header, here and in the other two CSV files.
std::string BalanceReport::battlesCsv() const {
    std::string csv =
        "level,strategy,outcome,lives_left,max_life,stars,waves_reached,total_waves,ticks,"
        "towers_built,towers_upgraded\n";
    for (const BattleRecord& r : records_) {
        csv += std::to_string(r.level) + "," + r.strategy + "," +
               BattleRecord::outcomeName(r.outcome) + "," + std::to_string(r.livesLeft) + "," +
               std::to_string(r.maxLife) + "," + std::to_string(r.stars) + "," +
               std::to_string(wavesReached(r)) + "," + std::to_string(r.totalWaves) + "," +
               std::to_string(r.ticks) + "," + std::to_string(r.towersBuilt) + "," +
               std::to_string(r.towersUpgraded) + "\n";
    }
    return csv;
}

std::string BalanceReport::wavesCsv() const {
    std::string csv = "level,strategy,wave,tick,life,gold\n";
    for (const BattleRecord& r : records_) {
        // Waves are numbered from 1 in the file but from 0 in waveStarts.
        for (std::size_t wave = 0; wave < r.waveStarts.size(); ++wave) {
            const BattleRecord::Sample& start = r.waveStarts[wave];
            csv += std::to_string(r.level) + "," + r.strategy + "," + std::to_string(wave + 1) +
                   "," + std::to_string(start.tick) + "," + std::to_string(start.life) + "," +
                   std::to_string(start.gold) + "\n";
        }
    }
    return csv;
}

std::string BalanceReport::samplesCsv() const {
    std::string csv = "level,strategy,tick,life,gold\n";
    for (const BattleRecord& r : records_) {
        for (const BattleRecord::Sample& sample : r.samples) {
            csv += std::to_string(r.level) + "," + r.strategy + "," + std::to_string(sample.tick) +
                   "," + std::to_string(sample.life) + "," + std::to_string(sample.gold) + "\n";
        }
    }
    return csv;
}

// Gives for example "★★☆ 14/20" for a win and "lost, wave 7/12" for a loss. A null record gives an
// empty cell, so that the row keeps its number of columns.
std::string BalanceReport::cellOf(const BattleRecord* record) const {
    if (!record) {
        return "";
    }
    const std::string waves =
        "wave " + std::to_string(wavesReached(*record)) + "/" + std::to_string(record->totalWaves);
    switch (record->outcome) {
        case BattleRecord::Outcome::Won:
            return starRow(record->stars) + " " + std::to_string(record->livesLeft) + "/" +
                   std::to_string(record->maxLife);
        case BattleRecord::Outcome::Lost:
            return "lost, " + waves;
        case BattleRecord::Outcome::Unfinished:
            return "unfinished, " + waves;
        // Leaves the switch for the shared return below, which shows no wave for a failed battle.
        case BattleRecord::Outcome::Failed:
            break;
    }
    return "failed";
}

// The header and the rule under it grow in the same loop, because Markdown needs as many columns
// in one as in the other. The colon in "---:" aligns the numbers to the right.
std::string BalanceReport::outcomeTable() const {
    std::string table = "| Level |";
    std::string rule = "|---:|";
    for (const std::string& strategy : strategies_) {
        table += " " + strategy + " |";
        rule += "---|";
    }
    table += " Difficulty |\n" + rule + "---:|\n";
    for (const LevelSummary& summary : summaries()) {
        table += "| " + std::to_string(summary.level) + " |";
        for (const std::string& strategy : strategies_) {
            table += " " + cellOf(find(summary.level, strategy)) + " |";
        }
        table +=
            " " + (summary.difficulty ? fixed(*summary.difficulty, 3) : std::string("-")) + " |\n";
    }
    return table;
}

std::string BalanceReport::checksSection() const {
    const std::vector<std::string> found = findings();
    std::string text = "## Checks\n\n";
    text += "Every level is to be won with three stars by at least one strategy, lost by " +
            std::string(kIdleStrategy) + ", and harder than the level before it.\n\n";
    if (found.empty()) {
        return text + "Every level passes.\n";
    }
    for (const std::string& line : found) {
        text += "- " + line + "\n";
    }
    return text;
}

// The lines are gathered while the passes are counted, since the total stands above them on the
// page.
std::string BalanceReport::pageChecksSection() const {
    const std::vector<PageChecks::Check> checks = PageChecks(*this).all();
    int passed = 0;
    std::string lines;
    for (const PageChecks::Check& check : checks) {
        passed += check.passed ? 1 : 0;
        lines += std::string("- ") + (check.passed ? "passes" : "FAILS") + ": " + check.rule +
                 ". " + check.figures + "\n";
    }
    return "## Checks of the page\n\n" + std::to_string(passed) + " of " +
           std::to_string(checks.size()) + " pass.\n\n" + lines;
}

// Levels that the reference strategy did not play are left out. If it played none, the result is
// empty rather than a heading with nothing under it.
std::string BalanceReport::referenceSection() const {
    std::string text = "## " + std::string(PageChecks::kReference) + ", level by level\n\n";
    bool any = false;
    for (int level : levels()) {
        const BattleRecord* record = find(level, PageChecks::kReference);
        if (!record) {
            continue;
        }
        any = true;
        text += "### Level " + std::to_string(level) + ": " + cellOf(record) + "\n\n";
        text += "- build at the end: " + buildOf(*record) + "\n";
        text += "- damage dealt: " + damageShareOf(*record) + "\n";
        text += "- life lost in: " + lifeLostByWave(*record) + "\n";
        // Here index 0 holds the moves made before the first wave, so the index is already the
        // wave's number, unlike in waveStarts. Waves without moves get no line.
        for (std::size_t wave = 0; wave < record->movesByWave.size(); ++wave) {
            if (!record->movesByWave[wave].empty()) {
                text +=
                    "- " +
                    (wave == 0 ? std::string("before wave 1") : "wave " + std::to_string(wave)) +
                    ": " + record->movesByWave[wave] + "\n";
            }
        }
        text += "\n";
    }
    return any ? text : "";
}

// Puts the page together from the sections above. An empty plotNote means that the plots were made
// and the page links to them; any other text is printed as the reason they were skipped.
std::string BalanceReport::markdown(const RunInfo& run, const std::string& plotNote) const {
    std::string page = "# Balance report\n\n";
    page += std::to_string(records_.size()) +
            " battles of the first page, played headless through a player's taps: " +
            fixed(run.seconds, 1) + " s of wall time on " + std::to_string(run.processes) +
            (run.processes == 1 ? " process" : " processes") +
            ". Ticks are 1/60 s of game time. The tutorial is taken as seen, level tips are "
            "dismissed and the revive is declined.\n\n";
    page += "## Strategies\n\n";
    // The descriptions come from the catalog and in its order. A recorded strategy that the
    // catalog does not know still has its column in the table but no line here.
    for (const auto& strategy : StrategyCatalog::all()) {
        if (std::find(strategies_.begin(), strategies_.end(), strategy->name()) !=
            strategies_.end()) {
            page += "- `" + strategy->name() + "`: " + strategy->description() + "\n";
        }
    }
    page += "\n## Outcomes\n\n";
    page +=
        "Stars and lives left for a won battle, the wave reached for a lost one. A battle's "
        "difficulty is the share of life lost when won, 1 plus the share of waves not reached "
        "when lost; a level's is the mean over the strategies, " +
        std::string(kIdleStrategy) + " left out.\n\n";
    page += outcomeTable() + "\n";
    page += checksSection() + "\n";
    page += pageChecksSection() + "\n";
    page += referenceSection();
    page += "## Plots\n\n";
    if (plotNote.empty()) {
        page += "![Stars by level and strategy](" + std::string(ReportPlots::kStarsPicture) +
                ")\n\n![Lives left over time, per level](" + ReportPlots::kLivesPicture +
                ")\n\n![Gold in hand at the start of each wave, per level](" +
                ReportPlots::kGoldPicture + ")\n\n![Share of the damage each tower kind dealt, " +
                "per level, as " + PageChecks::kReference + " played](" +
                ReportPlots::kDamagePicture + ")\n";
    } else {
        page += "The plots were skipped: " + plotNote + "\n";
    }
    page += "\n## Files\n\n";
    page += "- `" + std::string(kBattlesFile) + "`: one row per battle\n";
    page += "- `" + std::string(kWavesFile) + "`: the tick, life and gold at each wave's start\n";
    page += "- `" + std::string(kSamplesFile) + "`: life and gold once a second of battle\n";
    page += "- `" + std::string(ReportPlots::kPlotDir) +
            "/`: the plots' data and gnuplot scripts (run from this directory)\n";
    return page;
}

// Stops at the first file that cannot be written and leaves those before it in place, with the
// cause in error. A directory that already exists is no failure.
bool BalanceReport::write(const std::string& dir, const RunInfo& run, const std::string& plotter,
                          std::string& error) const {
    const std::filesystem::path root(dir);
    std::error_code made;
    std::filesystem::create_directories(root, made);
    if (made) {
        error = "cannot make " + root.string() + ": " + made.message();
        return false;
    }
    if (!writeFile(root / kBattlesFile, battlesCsv(), error) ||
        !writeFile(root / kWavesFile, wavesCsv(), error) ||
        !writeFile(root / kSamplesFile, samplesCsv(), error)) {
        return false;
    }
    // Missing plots do not make the write fail: the note goes into the page, and the result
    // depends on the page alone from here on.
    const std::string plotNote = ReportPlots(*this).make(root.string(), plotter);
    return writeFile(root / kPageFile, markdown(run, plotNote), error);
}
