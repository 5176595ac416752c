#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace server {

// The hearthward-server command line: `serve` (the default), `import` and `config`. Content and
// settings change only through these commands, never over HTTP.
class ServerCommands {
public:
    ServerCommands(std::ostream& out, std::ostream& err);

    // Exit status: 0 done, 1 failed, 2 a usage error.
    int run(const std::vector<std::string>& args);

    static std::string usage();

private:
    struct Common;
    int serve(const Common& common, const std::vector<std::string>& args);
    int import(const Common& common, const std::vector<std::string>& args);
    int config(const Common& common, const std::vector<std::string>& args);
    int digest(const std::vector<std::string>& args);
    int usageError(const std::string& message);

    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace server
