/*
 * Reads the command line into one options object and writes the help text. Each option with a
 * value has a setter that stores the value and returns whether it is acceptable; the setters are
 * handed to a general parser, which does the walking. The help lists strategies from the same
 * catalog that checks --strategy, so the two agree when a strategy is added.
 */
#include "tools/bot/BotOptions.h"

#include <functional>
#include <map>
#include <memory>

#include "app/CommandLineParser.h"
#include "tools/bot/Strategy.h"
#include "tools/bot/StrategyCatalog.h"

namespace {

std::string strategyList() {
    std::string list;
    for (const auto& strategy : StrategyCatalog::all()) {
        // The indent lines the names up with the column where the option descriptions start.
        list += "                      " + strategy->name() + ": " + strategy->description() + "\n";
    }
    return list;
}

}  // namespace

std::string BotOptions::usage() {
    return "Usage: hearthward-bot [options]\n"
           "Plays levels of the first page headless, through the taps a player makes, and\n"
           "prints how each battle went.\n"
           "  --help              show this help and exit\n"
           "  --level N           play level N only (default: every level)\n"
           "  --strategy NAME     play with one strategy only (default: every strategy):\n" +
           strategyList() +
           "  --report DIR        write the balance report into DIR: battles.csv, waves.csv,\n"
           "                      samples.csv, report.md and PNG plots (with gnuplot)\n"
           "  --jobs N            battles played side by side, one process each (default 8)\n"
           "  --res DIR           resource root (default the build's res/)\n";
}

std::optional<BotOptions> BotOptions::parse(const std::vector<std::string>& args,
                                            std::string& error) {
    BotOptions options;
    CommandLineParser parser;
    parser.addFlag({"--help", "-h"}, options.help);
    // The setters write to the local options by reference, so they must not outlive this call; the
    // parser holding them is local too.
    const std::map<std::string, CommandLineParser::Setter> withValue = {
        {"--level",
         [&](const std::string& v) {
             // 0 is refused because it stands for every level when the option is absent. The upper
             // limit depends on the game's data and is checked once the levels have been counted.
             return CommandLineParser::parseInteger(v, options.level) && options.level >= 1;
         }},
        {"--strategy",
         [&](const std::string& v) {
             options.strategy = v;
             // The strategy is created just to see whether the name is known, and is dropped at
             // once.
             return StrategyCatalog::named(v) != nullptr;
         }},
        {"--report",
         [&](const std::string& v) {
             options.reportDir = v;
             // An empty name would look the same as no report being asked for.
             return !v.empty();
         }},
        {"--jobs",
         [&](const std::string& v) {
             return CommandLineParser::parseInteger(v, options.jobs) && options.jobs >= 1 &&
                    options.jobs <= kMaxJobs;
         }},
        {"--res",
         [&](const std::string& v) {
             options.resDir = v;
             // An empty value would look the same as the option not being given, which selects the
             // default root.
             return !v.empty();
         }},
    };

    for (const auto& [name, setter] : withValue) {
        parser.addOption(name, setter);
    }
    if (!parser.parse(args, error)) {
        return std::nullopt;
    }
    return options;
}
