/*
 * Turns a command line into battles and their results: it parses the options, counts the levels,
 * pairs levels with strategies as jobs, has them played, then prints the records and, if a
 * directory was given, writes the balance report. Each stage relies on the one before and ends the
 * run with its own exit status when it fails. The level count comes before the job list because
 * both the check of the chosen level and the list of all levels depend on it.
 */
#include "tools/bot/BotProgram.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "tools/bot/BalanceReport.h"
#include "tools/bot/BattleJob.h"
#include "tools/bot/BattleRunner.h"
#include "tools/bot/BotOptions.h"
#include "tools/bot/PageChecks.h"
#include "tools/bot/Strategy.h"
#include "tools/bot/StrategyCatalog.h"

namespace {

constexpr const char* kPlotter = "gnuplot";

int badCommandLine(const std::string& error) {
    std::fprintf(stderr, "hearthward-bot: %s\nTry 'hearthward-bot --help' for the options.\n",
                 error.c_str());
    return 2;
}

// Level 0 and an empty strategy name each mean no filter. With 3 levels, 2 strategies in the
// catalogue and neither filter set, this gives 6 jobs, grouped by level with the strategies in
// catalogue order within each. The records come back in this order, so it is also the order of the
// printed lines.
std::vector<BattleJob> jobsFor(const BotOptions& options, int levelCount) {
    std::vector<int> levels;
    for (int level = 1; level <= levelCount; ++level) {
        if (options.level == 0 || options.level == level) {
            levels.push_back(level);
        }
    }
    std::vector<BattleJob> jobs;
    for (int level : levels) {
        for (const std::string& strategy : StrategyCatalog::names()) {
            if (options.strategy.empty() || options.strategy == strategy) {
                jobs.push_back({level, strategy});
            }
        }
    }
    return jobs;
}

// Ticks are sixtieths of a second of game time, so 5400 ticks print as 90.0 s however long the
// battle really took to compute. The waves figure sets the waves that started against the level's
// total.
void printRecord(const BattleRecord& record) {
    std::printf("level %2d  %-14s %-10s lives %2d/%-2d  stars %d  waves %zu/%d  %6.1f s\n",
                record.level, record.strategy.c_str(), BattleRecord::outcomeName(record.outcome),
                record.livesLeft, record.maxLife, record.stars, record.waveStarts.size(),
                record.totalWaves, static_cast<double>(record.ticks) / 60.0);
    if (!record.error.empty()) {
        std::printf("          %s\n", record.error.c_str());
    }
}

// The whole of one battle: every wave's start and the gold and life over time.
void printDetail(const BattleRecord& record) {
    for (std::size_t wave = 0; wave < record.waveStarts.size(); ++wave) {
        const BattleRecord::Sample& start = record.waveStarts[wave];
        std::printf("  wave %2zu at tick %6ld  life %2d  gold %5d\n", wave + 1, start.tick,
                    start.life, start.gold);
    }
    // Index 0 holds the moves made before the first wave, and index n those of wave n. Raising the
    // number to at least 1 makes index 0 read "before wave 1" while index 1 reads "wave 1". Waves
    // without moves are skipped.
    for (std::size_t wave = 0; wave < record.movesByWave.size(); ++wave) {
        if (!record.movesByWave[wave].empty()) {
            std::printf("  %s %zu: %s\n", wave == 0 ? "before wave" : "wave",
                        std::max<std::size_t>(wave, 1), record.movesByWave[wave].c_str());
        }
    }
    for (const BattleRecord::Sample& sample : record.samples) {
        std::printf("  tick %6ld  life %2d  gold %5d\n", sample.tick, sample.life, sample.gold);
    }
}

}  // namespace

int BotProgram::run(const std::vector<std::string>& args, const std::string& defaultResourceRoot) {
    std::string error;
    const std::optional<BotOptions> parsed = BotOptions::parse(args, error);
    if (!parsed) {
        return badCommandLine(error);
    }
    const BotOptions& options = *parsed;
    if (options.help) {
        std::fputs(BotOptions::usage().c_str(), stdout);
        return 0;
    }
    const std::string resourceRoot = options.resDir.empty() ? defaultResourceRoot : options.resDir;
    const int levelCount = BattleRunner::countLevels(resourceRoot, error);
    // A negative count means the launch failed and `error` holds the reason; zero means it worked
    // but found no levels, so `error` has nothing to say and a fixed text is used.
    if (levelCount < 1) {
        std::fprintf(stderr, "hearthward-bot: %s\n",
                     levelCount < 0 ? error.c_str() : "the first page has no levels");
        return 1;
    }
    // This can't be checked while parsing, since the level count is known only after the launch.
    // It still counts as a bad command line, so the status is 2, not 1.
    if (options.level > levelCount) {
        return badCommandLine("page 1 has no level " + std::to_string(options.level) + " (it has " +
                              std::to_string(levelCount) + ")");
    }

    const std::vector<BattleJob> jobs = jobsFor(options, levelCount);
    const auto started = std::chrono::steady_clock::now();
    const std::vector<BattleRecord> records =
        BattleRunner::runInChildren(jobs, options.jobs, [&resourceRoot](const BattleJob& job) {
            return BattleRunner::playInSession(resourceRoot, job);
        });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    bool allPlayed = true;
    for (const BattleRecord& record : records) {
        printRecord(record);
        // A lost battle still counts as played; only a Failed outcome clears the flag. The loop
        // goes on after a failure so that every record is printed.
        allPlayed = allPlayed && record.outcome != BattleRecord::Outcome::Failed;
    }
    if (records.size() == 1) {
        printDetail(records.front());
    }
    // No more processes are reported than there are jobs: 8 allowed and 3 jobs give 3. The inner
    // minimum of 1 keeps the figure from being 0 with an empty job list.
    const int processes =
        std::min(options.jobs, static_cast<int>(std::max<std::size_t>(1, jobs.size())));
    std::printf("%zu battles in %.1f s on %d %s\n", records.size(), seconds, processes,
                processes == 1 ? "process" : "processes");

    if (!options.reportDir.empty()) {
        const BalanceReport report(records, StrategyCatalog::names());
        const BalanceReport::RunInfo run{seconds, processes};
        // The records are already printed by now, so a report that can't be written loses none of
        // them, but the status becomes 1 even if every battle was played.
        if (!report.write(options.reportDir, run, kPlotter, error)) {
            std::fprintf(stderr, "hearthward-bot: %s\n", error.c_str());
            return 1;
        }
        for (const std::string& finding : report.findings()) {
            std::printf("check: %s\n", finding.c_str());
        }
        for (const PageChecks::Check& check : PageChecks(report).all()) {
            std::printf("page check %s: %s. %s\n", check.passed ? "passes" : "FAILS",
                        check.rule.c_str(), check.figures.c_str());
        }
        std::printf("report written to %s\n", options.reportDir.c_str());
    }
    // Findings and failed page checks are only printed; they do not change the exit status.
    return allPlayed ? 0 : 1;
}
