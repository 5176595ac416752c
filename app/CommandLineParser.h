#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// The shape every command line of ours takes: flags, and options each followed by one value that
// its setter checks and keeps. The same errors for every program: an unknown option, an option
// without its value, a bad value.
class CommandLineParser {
public:
    using Setter = std::function<bool(const std::string& value)>;

    // `target` becomes true when any of `names` is given.
    void addFlag(const std::vector<std::string>& names, bool& target);
    // `setter` returns false for a value it refuses.
    void addOption(const std::string& name, Setter setter);

    // False, with `error` saying why, at the first argument that does not fit.
    bool parse(const std::vector<std::string>& args, std::string& error) const;

    // A whole text of decimal digits (with an optional minus sign) that fits an int.
    static bool parseInteger(const std::string& text, int& out);

private:
    std::map<std::string, bool*> flags_;
    std::map<std::string, Setter> options_;
};
