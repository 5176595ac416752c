// The asset generator: draws every picture, packs every sheet, synthesises every sound and
// installs the font the game names, into the build's resource root.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "assets/generator/AssetGenerator.h"

namespace {

constexpr const char* kUsage =
    "usage: hearthward_asset_generator --manifest FILE --database FILE --output DIR --font FILE\n"
    "           [--lame PROGRAM] [--threads N] [--sources FILE] [--verbose]\n"
    "  --sources FILE  lists, one a line, the files whose contents shape the assets; when one\n"
    "                  changes every asset is made again\n"
    "  --verbose       prints each output made and the time it took\n";

// Prints the reason and then the usage text, and returns exit status 2, which tells a wrong
// command line from a failed run (1).
int usageError(const std::string& message) {
    std::fprintf(stderr, "asset generator: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Appends to the list instead of replacing it, so a second --sources adds to the first. Empty
// lines are dropped. An empty file still counts as read; false means the file could not be opened.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::AssetGenerator::Settings settings;
    // The key is fixed when the program is built; no option changes it.
    settings.key = {HEARTHWARD_TEXTURE_KEY0, HEARTHWARD_TEXTURE_KEY1, HEARTHWARD_TEXTURE_KEY2,
                    HEARTHWARD_TEXTURE_KEY3};
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (option == "--verbose") {
            settings.verbose = true;
            continue;
        }
        // From here on each option takes a value. This test runs before the name is looked at, so
        // an unknown option in last place is reported as lacking its value.
        if (i + 1 >= argc) {
            return usageError("the option " + option + " needs a value");
        }
        // Steps past the value, so that the loop does not take it for the next option.
        std::string value = argv[++i];
        if (option == "--manifest") {
            settings.manifestPath = value;
        } else if (option == "--database") {
            settings.databasePath = value;
        } else if (option == "--output") {
            settings.outputRoot = value;
        } else if (option == "--font") {
            settings.fontSource = value;
        } else if (option == "--lame") {
            settings.lame = value;
        } else if (option == "--threads") {
            // atoi() gives 0 for text that does not start with a number, so the one test below
            // turns down "abc", "0" and "-2" alike.
            settings.threads = std::atoi(value.c_str());
            if (settings.threads < 1) {
                return usageError("--threads needs a positive number");
            }
        } else if (option == "--sources") {
            if (!readLines(value, settings.toolSources)) {
                return usageError("cannot read the source list " + value);
            }
        } else {
            return usageError("unknown option " + option);
        }
    }
    // Checked after the loop because the options may come in any order. The others may be left
    // out, and their settings then keep their defaults.
    if (settings.manifestPath.empty() || settings.databasePath.empty() ||
        settings.outputRoot.empty() || settings.fontSource.empty()) {
        return usageError("--manifest, --database, --output and --font are all needed");
    }

    assetgen::AssetGenerator generator(settings);
    bool done = generator.run();
    // Errors are printed before the result is looked at, so they show even when run() returns
    // true.
    for (const std::string& error : generator.errors()) {
        std::fprintf(stderr, "asset generator: %s\n", error.c_str());
    }
    if (!done) {
        std::fprintf(stderr,
                     "asset generator: FAILED: the assets the game names were not all "
                     "produced (see above)\n");
        return 1;
    }
    std::printf("asset generator: %d outputs made, %d up to date\n", generator.madeCount(),
                generator.currentCount());
    return 0;
}
