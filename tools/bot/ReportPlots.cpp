/*
 * Writes a balance report out as gnuplot data files and scripts, then runs the plotter on each
 * script to draw the pictures. make() drives it all: the data and script builders only return
 * text, and all files are written before the first plotter starts, since the scripts read the
 * data. Paths inside the scripts are relative to the output directory, so the child process
 * changes into it first. Data columns and blocks follow the report's order of strategies, and the
 * scripts rely on that order to match lines with names.
 */
#include "tools/bot/ReportPlots.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>
#include <vector>

#include "tools/bot/BalanceReport.h"
#include "tools/bot/OneKindStrategy.h"
#include "tools/bot/PageChecks.h"

namespace {

// The status shells use for a command that was not found; the child exits with it when exec fails,
// and make() turns it into its own message.
constexpr int kNotFound = 127;
constexpr int kPanelColumns = 4;

// Converts at 60 ticks a second, so 90 becomes "1.50". The classic locale matters because a
// decimal comma would not be read as a number by the plotter.
std::string seconds(long ticks) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(2) << static_cast<double>(ticks) / 60.0;
    return out.str();
}

// The name must match what make() writes, such as "lives_3.dat" for prefix "lives" and level 3.
std::string dataFile(const char* prefix, int level) {
    return std::string(ReportPlots::kPlotDir) + "/" + prefix + "_" + std::to_string(level) + ".dat";
}

// One gnuplot data block per strategy, in the report's order; a strategy without a battle
// gets a block with no point, so that the block numbers stay the strategies' places.
template <typename Rows>
std::string blocksPerStrategy(const BalanceReport& report, int level, Rows rows) {
    std::string data;
    for (const std::string& strategy : report.strategies()) {
        data += "# " + strategy + "\n";
        const BattleRecord* record = report.find(level, strategy);
        const std::string lines = record ? rows(*record) : std::string();
        data += lines.empty() ? "0 NaN\n" : lines;
        // Two blank lines end a gnuplot data set, and those sets are what "index" counts in
        // panelsScript(). The rows must therefore end in a line break and hold no blank lines of
        // their own.
        data += "\n\n";
    }
    return data;
}

// Waits for the child; its exit status, or -1 when it did not exit.
int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait while the child still runs, so that case waits again;
        // other errors give up.
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the plotter with the script as its one argument and no shell between, so spaces in either
// need no quoting. Returns its exit status, or -1 if it could not be started or was ended by a
// signal.
int runPlotter(const std::string& dir, const std::string& plotter, const std::string& script) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        // The directory changes in the child alone, leaving the caller's as it was. A failure
        // exits with 128, so that it isn't mistaken for a missing plotter. _exit rather than exit
        // keeps the child from flushing output buffers copied from the parent.
        if (::chdir(dir.c_str()) != 0) {
            ::_exit(kNotFound + 1);
        }
        // execvp wants non-const pointers and a null at the end of the list. It searches PATH for
        // a name without a slash; a relative path with a slash is resolved after the change of
        // directory.
        std::vector<char*> argv = {const_cast<char*>(plotter.c_str()),
                                   const_cast<char*>(script.c_str()), nullptr};
        ::execvp(argv[0], argv.data());
        ::_exit(kNotFound);
    }
    return waitFor(pid);
}

}  // namespace

// The script splits this list with gnuplot's words() and word(), so a strategy name must not hold
// a space, or the names after it would shift against their data blocks.
std::string ReportPlots::strategyWords() const {
    std::string words;
    for (const std::string& strategy : report_.strategies()) {
        words += (words.empty() ? "" : " ") + strategy;
    }
    return words;
}

// The first line names the columns, which the script reads through columnheader(). Its names must
// come in the same order as the values below.
std::string ReportPlots::starsData() const {
    std::string data = "level";
    for (const std::string& strategy : report_.strategies()) {
        data += " " + strategy;
    }
    data += "\n";
    for (int level : report_.levels()) {
        data += std::to_string(level);
        for (const std::string& strategy : report_.strategies()) {
            const BattleRecord* record = report_.find(level, strategy);
            // A missing battle is written as 0, because leaving the value out would shift the
            // later strategies' columns.
            data += " " + std::to_string(record ? record->stars : 0);
        }
        data += "\n";
    }
    return data;
}

std::string ReportPlots::livesData(int level) const {
    return blocksPerStrategy(report_, level, [](const BattleRecord& record) {
        std::string lines;
        for (const BattleRecord::Sample& sample : record.samples) {
            lines += seconds(sample.tick) + " " + std::to_string(sample.life) + "\n";
        }
        return lines;
    });
}

std::string ReportPlots::goldData(int level) const {
    return blocksPerStrategy(report_, level, [](const BattleRecord& record) {
        std::string lines;
        for (std::size_t wave = 0; wave < record.waveStarts.size(); ++wave) {
            // Waves are stored from 0 but plotted from 1.
            lines += std::to_string(wave + 1) + " " + std::to_string(record.waveStarts[wave].gold) +
                     "\n";
        }
        return lines;
    });
}

std::string ReportPlots::starsScript() const {
    // Column 1 holds the level, so the strategies take columns 2 to size + 1: with 5 of them the
    // plot loops over i = 2 to 6.
    const std::size_t columns = report_.strategies().size() + 1;
    // In the script, "set ytics 0,1,3" means start, step and end, giving marks at 0, 1, 2 and 3.
    // The range goes to 3.4 so that three-star bars stay clear of the top.
    return "set terminal pngcairo size 1400,600 font 'sans,11'\n"
           "set output '" +
           std::string(kStarsPicture) +
           "'\n"
           "set title 'Stars by level and strategy (0: lost, or won without a star)'\n"
           "set style data histogram\n"
           "set style histogram cluster gap 1\n"
           "set style fill solid 0.9 border -1\n"
           "set boxwidth 0.9\n"
           "set yrange [0:3.4]\n"
           "set ytics 0,1,3\n"
           "set grid ytics\n"
           "set xlabel 'Level'\n"
           "set ylabel 'Stars'\n"
           "set key outside right top\n"
           "plot for [i=2:" +
           std::to_string(columns) + "] '" + kPlotDir +
           "/stars.dat' using i:xtic(1) title columnheader(i)\n";
}

// Draws one panel per level into a single picture. Lives and gold share it and differ in the
// labels, the line style and the prefix, which must be the one make() uses for the data files.
std::string ReportPlots::panelsScript(const char* picture, const char* title,
                                      const char* dataPrefix, const char* xLabel,
                                      const char* yLabel, const char* style) const {
    const std::vector<int> levels = report_.levels();
    // At least one panel is assumed, since a report without levels would make columns 0 and the
    // division for the rows would fail.
    const int count = std::max(1, static_cast<int>(levels.size()));
    const int columns = std::min(count, kPanelColumns);
    // Rounds up, so a part-filled row still gets its place: 10 levels in 4 columns give (10 + 3) /
    // 4 = 3 rows, and a picture of 1600 by 1020.
    const int rows = (count + columns - 1) / columns;
    std::string script = "set terminal pngcairo size " + std::to_string(400 * columns) + "," +
                         std::to_string(320 * rows + 60) + " font 'sans,9'\n";
    script += "set output '" + std::string(picture) + "'\n";
    script += "strategies = '" + strategyWords() + "'\n";
    script += "set multiplot layout " + std::to_string(rows) + "," + std::to_string(columns) +
              " title '" + title + "'\n";
    script += "set xlabel '" + std::string(xLabel) + "'\nset ylabel '" + yLabel + "'\n";
    // The offset keeps a line along the top (a full life) clear of the border.
    script += "set yrange [0:*]\nset offsets 0, 0, graph 0.05, 0\nset grid\n";
    bool first = true;
    for (int level : levels) {
        script += "set title 'Level " + std::to_string(level) + "'\n";
        // The key appears in the first panel alone; the line types are tied to the strategy's
        // place, so it holds for the others.
        script += first ? "set key top right font 'sans,8'\n" : "unset key\n";
        // Data blocks count from 0 and words from 1, hence index (i-1) beside word(strategies,i).
        script += "plot for [i=1:words(strategies)] '" + dataFile(dataPrefix, level) +
                  "' index (i-1) using 1:2 with " + style + " lt i lw 2 title word(strategies,i)\n";
        first = false;
    }
    script += "unset multiplot\n";
    return script;
}

std::string ReportPlots::livesScript() const {
    return panelsScript(kLivesPicture, "Lives left over time", "lives", "seconds of battle",
                        "lives", "steps");
}

std::string ReportPlots::goldScript() const {
    return panelsScript(kGoldPicture, "Gold in hand at the start of each wave", "gold", "wave",
                        "gold", "linespoints pt 7 ps 0.6");
}

// Writes each level's damage as percentages of its total, so the stacked bars compare levels
// whatever their size. The header names kinds 0 to 3 and then bombs, and the five values in a
// record's damage must keep that order.
std::string ReportPlots::damageData() const {
    std::string data = "level";
    for (int kind = 0; kind < 4; ++kind) {
        data += std::string(" ") + OneKindStrategy::kindName(kind);
    }
    data += " bombs\n";
    for (int level : report_.levels()) {
        const BattleRecord* record = report_.find(level, PageChecks::kReference);
        long total = 0;
        // Without a battle five zeros stand in, so the row keeps all its columns.
        for (long hitPoints : record ? record->damage : std::array<long, 5>{}) {
            total += hitPoints;
        }
        data += std::to_string(level);
        for (long hitPoints : record ? record->damage : std::array<long, 5>{}) {
            std::ostringstream share;
            share.imbue(std::locale::classic());
            share << std::fixed << std::setprecision(1)
                  << (total > 0 ? 100.0 * static_cast<double>(hitPoints) / total : 0.0);
            data += " " + share.str();
        }
        data += "\n";
    }
    return data;
}

std::string ReportPlots::damageScript() const {
    // Columns 2 to 6 are the four kinds and bombs; a further column in damageData() needs this
    // range widened too.
    return "set terminal pngcairo size 1200,600 font 'sans,11'\n"
           "set output '" +
           std::string(kDamagePicture) +
           "'\n"
           "set title 'Share of the damage dealt, by tower kind and bombs, as " +
           PageChecks::kReference +
           " played each level'\n"
           "set style data histogram\n"
           "set style histogram rowstacked\n"
           "set style fill solid 0.9 border -1\n"
           "set boxwidth 0.75\n"
           "set yrange [0:100]\n"
           "set grid ytics\n"
           "set xlabel 'Level'\n"
           "set ylabel 'Percent of the hit points taken'\n"
           "set key outside right top\n"
           "plot for [i=2:6] '" +
           kPlotDir + "/damage.dat' using i:xtic(1) title columnheader(i)\n";
}

// Returns an empty string on success and otherwise the first problem met. It stops there, so files
// and pictures made earlier stay in place.
std::string ReportPlots::make(const std::string& dir, const std::string& plotter) const {
    const std::filesystem::path folder = std::filesystem::path(dir) / kPlotDir;
    std::error_code made;
    // A folder that already exists is no error, so a repeated run overwrites its files.
    std::filesystem::create_directories(folder, made);
    if (made) {
        return "cannot make " + folder.string();
    }
    std::vector<std::pair<std::string, std::string>> files = {
        {"stars.dat", starsData()}, {"stars.gp", starsScript()},  {"lives.gp", livesScript()},
        {"gold.gp", goldScript()},  {"damage.dat", damageData()}, {"damage.gp", damageScript()},
    };
    for (int level : report_.levels()) {
        files.emplace_back("lives_" + std::to_string(level) + ".dat", livesData(level));
        files.emplace_back("gold_" + std::to_string(level) + ".dat", goldData(level));
    }
    for (const auto& [name, text] : files) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing before the test matters: buffered text may reach the disk only now, and a
        // failure then shows in the stream's state.
        out.close();
        if (!out) {
            return "cannot write " + (folder / name).string();
        }
    }
    for (const char* script : {"stars.gp", "lives.gp", "gold.gp", "damage.gp"}) {
        // Relative to dir, because the child has changed into it by the time the plotter opens the
        // script.
        const std::string path = std::string(kPlotDir) + "/" + script;
        const int status = runPlotter(dir, plotter, path);
        if (status == kNotFound) {
            return plotter + " was not found.";
        }
        if (status != 0) {
            return plotter + " failed on " + path + ".";
        }
    }
    return {};
}
