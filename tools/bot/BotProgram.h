#pragma once

#include <string>
#include <vector>

// The hearthward-bot program: reads its command line, plays the battles asked for in child
// processes, prints them and writes the balance report.
class BotProgram {
public:
    // Returns the exit status: 0, 1 when a battle could not be played or the report not
    // written, 2 for a bad command line.
    static int run(const std::vector<std::string>& args, const std::string& defaultResourceRoot);
};
