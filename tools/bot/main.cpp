/*
 * Passes the arguments, minus the program's name, to BotProgram and returns its status.
 */
#include <string>
#include <vector>

#include "tools/bot/BotProgram.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return BotProgram::run(args, HEARTHWARD_RES_DIR);
}
