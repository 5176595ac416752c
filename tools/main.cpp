#include <csignal>
#include <string>
#include <vector>

#include "tools/shell/GameRunner.h"
#include "tools/shell/ResourceRoot.h"

int main(int argc, char** argv) {
    // A write past the file-size limit must fail like any other write (the game reports it and
    // keeps the old file), not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string program = ResourceRoot::executablePath(argc > 0 ? argv[0] : "hearthward");
    return GameRunner::run(args,
                           {ResourceRoot::find(program), ResourceRoot::candidatesFor(program)});
}
