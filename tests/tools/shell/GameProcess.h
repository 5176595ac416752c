#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <string>

// The built game run as a child process, as a player or a script would run it.
struct GameRun {
    int status = -1;
    std::string output;
};

// Runs the built game with the given arguments (stderr folded into the output), after the shell
// words of `prefix` (e.g. "cd DIR && env -u HOME ").
inline GameRun runGame(const std::string& arguments, const std::string& prefix = "") {
    std::string command =
        prefix + std::string("'") + HEARTHWARD_BINARY + "' " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        run.output.append(buffer, n);
    }
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}
