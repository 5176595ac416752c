#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of hearthward-bot.
struct BotOptions {
    bool help = false;
    // 0: every level of the first page.
    int level = 0;
    // Empty: every strategy.
    std::string strategy;
    // Where the balance report goes; empty: no report, the battles are only printed.
    std::string reportDir;
    std::string resDir;
    // How many battles run side by side, each in a process of its own.
    int jobs = 8;

    static constexpr int kMaxJobs = 64;

    // Parses the arguments after the program name; on failure `error` says why.
    static std::optional<BotOptions> parse(const std::vector<std::string>& args,
                                           std::string& error);
    static std::string usage();
};
