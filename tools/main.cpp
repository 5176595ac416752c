#include <string>
#include <vector>

#include "tools/shell/GameRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return GameRunner::run(args, {HEARTHWARD_RES_DIR});
}
