/*
 * Hands the arguments after the program name to ServerCommands and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "server/ServerCommands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return server::ServerCommands(std::cout, std::cerr).run(args);
}
