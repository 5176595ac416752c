#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/bot/BattleRecord.h"

// The balance report of a set of battles: tables as CSV (one row per battle, per wave reached,
// per sample of life and gold) and a Markdown page with the outcome of every level under every
// strategy, a difficulty per level, the checks the shipped levels must pass, and the plots.
//
// A battle's difficulty is the share of the base's life it lost when won (0 to 1), and 1 plus
// the share of the waves it never reached when not (1 to 2); a level's difficulty is the mean
// over the strategies that play, the one that does nothing left out.
class BalanceReport {
public:
    static constexpr const char* kIdleStrategy = "do-nothing";

    struct RunInfo {
        double seconds = 0;
        int processes = 0;
    };

    struct LevelSummary {
        int level = 0;
        std::optional<double> difficulty;
        int bestStars = 0;
        // Empty when no strategy won the level.
        std::string bestStrategy;
        // Empty when no battle of the level was played without towers.
        std::optional<bool> lostByIdle;
    };

    // `strategies` gives the order of the columns; records of other strategies follow them.
    BalanceReport(std::vector<BattleRecord> records, std::vector<std::string> strategies);

    std::vector<int> levels() const;
    const std::vector<std::string>& strategies() const { return strategies_; }
    const std::vector<BattleRecord>& records() const { return records_; }
    // The record of a level under a strategy; null if it was not played.
    const BattleRecord* find(int level, const std::string& strategy) const;

    static double difficultyOf(const BattleRecord& record);
    std::vector<LevelSummary> summaries() const;
    // One line per failed check; empty when every level passes.
    std::vector<std::string> findings() const;

    std::string battlesCsv() const;
    std::string wavesCsv() const;
    std::string samplesCsv() const;
    // `plotNote`: empty when the plots were made, else why they were not.
    std::string markdown(const RunInfo& run, const std::string& plotNote) const;

    // Writes the tables, the plots (drawn by the program `plotter`) and the page into `dir`,
    // making it if needed; false, with the reason, if a file could not be written. Plots that
    // cannot be drawn are skipped, and the page says so.
    bool write(const std::string& dir, const RunInfo& run, const std::string& plotter,
               std::string& error) const;

    // The report page's own name, and the tables' file names.
    static constexpr const char* kPageFile = "report.md";
    static constexpr const char* kBattlesFile = "battles.csv";
    static constexpr const char* kWavesFile = "waves.csv";
    static constexpr const char* kSamplesFile = "samples.csv";

private:
    std::string cellOf(const BattleRecord* record) const;
    std::string outcomeTable() const;
    std::string checksSection() const;
    std::string pageChecksSection() const;
    std::string referenceSection() const;

    std::vector<BattleRecord> records_;
    std::vector<std::string> strategies_;
};
