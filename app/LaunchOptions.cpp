#include "app/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "net/ApiEndpoints.h"

namespace {

bool parseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

bool parseInteger(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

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
           "  --res DIR              resource root (default the build's res/)\n"
           "  --api URL              web API base address (also HEARTHWARD_API_URL)\n";
}

std::optional<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& args,
                                                  std::string& error) {
    LaunchOptions options;
    using Setter = std::function<bool(const std::string&)>;
    const std::map<std::string, Setter> withValue = {
        {"--seconds",
         [&](const std::string& v) {
             return parseNumber(v, options.seconds) && options.seconds >= 0;
         }},
        {"--level",
         [&](const std::string& v) {
             return parseInteger(v, options.level) && options.level >= 1;
         }},
        {"--screenshot",
         [&](const std::string& v) {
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
        {"--api",
         [&](const std::string& v) {
             options.apiUrl = v;
             return ApiEndpoints::isUsableBaseUrl(v);
         }},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (auto it = withValue.find(arg); it != withValue.end()) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return std::nullopt;
            }
            const std::string& value = args[++i];
            if (!it->second(value)) {
                error = "bad value for " + arg + ": \"" + value + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown option: " + arg;
            return std::nullopt;
        }
    }
    return options;
}
