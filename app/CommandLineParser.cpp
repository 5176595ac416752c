/*
 * Matches arguments against two name tables: a flag sets a bool through a stored pointer, an
 * option hands the next argument to its setter.
 */
#include "app/CommandLineParser.h"

#include <charconv>

void CommandLineParser::addFlag(const std::vector<std::string>& names, bool& target) {
    for (const std::string& name : names) {
        // The parser does not own the bool, which must outlive later parse calls.
        flags_[name] = &target;
    }
}

void CommandLineParser::addOption(const std::string& name, Setter setter) {
    options_[name] = std::move(setter);
}

bool CommandLineParser::parse(const std::vector<std::string>& args, std::string& error) const {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (auto flag = flags_.find(arg); flag != flags_.end()) {
            *flag->second = true;
            continue;
        }
        auto option = options_.find(arg);
        if (option == options_.end()) {
            error = "unknown option: " + arg;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "option " + arg + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like, so "--res --headless" gives --res
        // the text "--headless".
        const std::string& value = args[++i];
        if (!option->second(value)) {
            error = "bad value for " + arg + ": \"" + value + "\"";
            return false;
        }
    }
    return true;
}

bool CommandLineParser::parseInteger(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    // Text left over is a refusal: "12x" stops at x, although `out` already holds 12.
    return result.ec == std::errc() && result.ptr == end;
}
