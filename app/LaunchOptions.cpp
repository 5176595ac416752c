/*
 * Turns the program's arguments into a LaunchOptions, or into one error text. Each option's setter
 * writes straight into the struct being built and checks its own value; the time limits and the
 * conflicts between options are checked after the last argument, so the order of arguments does
 * not matter to them. Those checks read the defaults as "not given": negative seconds, level 0, an
 * empty string, an unset seed. On a failure the half-filled struct is dropped.
 */
#include "app/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "app/CommandLineParser.h"
#include "net/ApiEndpoints.h"

namespace {

// Accepts a text only when the number uses all of it: "1.5" passes, "1.5s" stops at the s and
// fails. from_chars also reads "inf" and "nan", which isfinite() turns away. `out` may already be
// changed when this returns false.
bool parseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

// Zero is a seed like any other, so only the unset optional means that none was given. `out` is
// written on success alone. A minus sign fails because from_chars takes none for an unsigned type,
// and 18446744073709551616, one past the largest value, fails as out of range.
bool parseSeed(const std::string& text, std::optional<std::uint64_t>& out) {
    std::uint64_t seed = 0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, seed);
    if (text.empty() || text.front() == '+' || result.ec != std::errc() || result.ptr != end) {
        return false;
    }
    out = seed;
    return true;
}

// A time the run cannot count in ticks would wrap or round to nothing.
std::string timeOutOfRange(const LaunchOptions& options) {
    const auto range = [](const char* option) {
        char text[96];
        std::snprintf(text, sizeof text, "%s must be from 0 to %.17g seconds", option,
                      LaunchOptions::kMaxSeconds);
        return std::string(text);
    };
    // Only the upper end is tested here: the setters have refused negative values, and the default
    // of -1 seconds must pass. The limit of 2^53 ticks at 60 a second prints as
    // 150119987579016.53.
    if (options.seconds > LaunchOptions::kMaxSeconds) {
        return range("--seconds");
    }
    if (options.screenshotAt > LaunchOptions::kMaxSeconds) {
        return range("--at");
    }
    return {};
}

// Options that cannot go together, or one that needs another; empty when all is well.
std::string conflictIn(const LaunchOptions& options) {
    if (!options.replay.empty()) {
        if (!options.record.empty()) {
            return "--replay and --record cannot be used together";
        }
        // A seed of 0 still counts as given, since the optional is tested and not its value; the
        // setter refuses a level below 1, so above 0 means given.
        if (options.level > 0 || options.seed) {
            return "--replay takes its level and seed from the file; drop --level and --seed";
        }
        // --seconds 0 is a given value too, hence >= and not >.
        if (options.seconds >= 0) {
            return "--replay runs to the end of the file; drop --seconds";
        }
        if (!options.dataDir.empty()) {
            return "--replay plays in a throw-away data directory; drop --data-dir";
        }
    }
    if (!options.record.empty() && options.level < 1) {
        return "--record records the battle of --level N; add --level";
    }
    return {};
}

}  // namespace

// Kept by hand: parse() shares none of this text, so a new option or a changed range, such as
// 1|2|3 against kMaxSpeed, has to be edited in both places.
std::string LaunchOptions::usage() {
    return "Usage: hearthward [options]\n"
           "  --help                 show this help and exit\n"
           "  --headless             run without a window\n"
           "  --seconds N            run N seconds of game time, then exit\n"
           "  --level N              start level N of the first page through the loading scene\n"
           "  --screenshot FILE      write a PNG picture of the window to FILE ...\n"
           "  --at SECONDS           ... after SECONDS of game time (default 0), then exit;\n"
           "                         such a run steps its frames as fast as it can draw them\n"
           "  --video watch|skip|none  end every rewarded video at once: watched, skipped, or\n"
           "                         never (default: the player watches or skips it in the\n"
           "                         window; never in a headless run)\n"
           "  --data-dir DIR         writable directory (default $XDG_DATA_HOME/hearthward/,\n"
           "                         else ~/.local/share/hearthward/)\n"
           "  --res DIR              resource root (default: the installed one beside the\n"
           "                         program, else res/ beside it in the build tree)\n"
           "  --api URL              web API base address (also HEARTHWARD_API_URL)\n"
           "  --seed N               seed of the battle's generator (default: a fresh one)\n"
           "  --speed 1|2|3          fixed 1/60 s ticks per drawn frame for the whole run\n"
           "  --record FILE          record the battle of --level into the replay FILE\n"
           "  --replay FILE          play the replay FILE back (its level, content, seed and\n"
           "                         settings, in a throw-away data directory), checking its\n"
           "                         hashes; exit status 3 when the battle diverges, the file\n"
           "                         is of another game version or was recorded on other\n"
           "                         content, 2 when it does not parse\n";
}

std::optional<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& args,
                                                  std::string& error) {
    LaunchOptions options;
    CommandLineParser parser;
    parser.addFlag({"--help", "-h"}, options.help);
    parser.addFlag({"--headless"}, options.headless);
    // The setters capture `options` by reference, so they must run while this call is still
    // active, as parser.parse() below does.
    const std::map<std::string, CommandLineParser::Setter> withValue = {
        {"--seconds",
         [&](const std::string& v) {
             // A typed -1 is refused, which leaves a negative value to mean that --seconds was not
             // given.
             return parseNumber(v, options.seconds) && options.seconds >= 0;
         }},
        {"--level",
         [&](const std::string& v) {
             return CommandLineParser::parseInteger(v, options.level) && options.level >= 1;
         }},
        {"--screenshot",
         [&](const std::string& v) {
             // Stored before it is judged; a refused value ends the parse, so the stored text goes
             // no further.
             options.screenshot = v;
             return !v.empty();
         }},
        {"--at",
         [&](const std::string& v) {
             return parseNumber(v, options.screenshotAt) && options.screenshotAt >= 0;
         }},
        {"--video",
         [&](const std::string& v) {
             options.video = v;
             return v == "watch" || v == "skip" || v == "none";
         }},
        {"--data-dir",
         [&](const std::string& v) {
             options.dataDir = v;
             return !v.empty();
         }},
        {"--res",
         [&](const std::string& v) {
             options.resDir = v;
             return !v.empty();
         }},
        {"--seed", [&](const std::string& v) { return parseSeed(v, options.seed); }},
        {"--speed",
         [&](const std::string& v) {
             return CommandLineParser::parseInteger(v, options.speed) && options.speed >= 1 &&
                    options.speed <= kMaxSpeed;
         }},
        {"--record",
         [&](const std::string& v) {
             options.record = v;
             return !v.empty();
         }},
        {"--replay",
         [&](const std::string& v) {
             options.replay = v;
             return !v.empty();
         }},
        {"--api",
         [&](const std::string& v) {
             options.apiUrl = v;
             return ApiEndpoints::isUsableBaseUrl(v);
         }},
    };

    for (const auto& [name, setter] : withValue) {
        parser.addOption(name, setter);
    }
    if (!parser.parse(args, error)) {
        return std::nullopt;
    }
    // Ranges come before conflicts, so a command line with both faults reports the range.
    if (std::string outOfRange = timeOutOfRange(options); !outOfRange.empty()) {
        error = outOfRange;
        return std::nullopt;
    }
    if (std::string conflict = conflictIn(options); !conflict.empty()) {
        error = conflict;
        return std::nullopt;
    }
    return options;
}
