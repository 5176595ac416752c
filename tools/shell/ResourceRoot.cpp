/*
 * Builds two candidate folders from the program's path and picks the first one that holds the
 * marker file. File system errors go into error codes rather than exceptions, so a folder that
 * cannot be read counts as one without the marker.
 */
#include "tools/shell/ResourceRoot.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string asFolder(const fs::path& path) {
    std::string text = path.lexically_normal().string();
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

}  // namespace

std::vector<std::string> ResourceRoot::candidatesFor(const std::string& executablePath) {
    std::error_code error;
    fs::path program = fs::absolute(executablePath, error);
    if (error) {
        // Without an absolute form the path is used as it was given, relative or not.
        program = executablePath;
    }
    // For a program at /usr/games/hearthward the candidates are /usr/share/games/hearthward/ and
    // /usr/games/res/, tried in that order.
    const fs::path folder = program.parent_path();
    return {asFolder(folder.parent_path() / "share" / "games" / "hearthward"),
            asFolder(folder / "res")};
}

std::string ResourceRoot::find(const std::string& executablePath) {
    for (const std::string& candidate : candidatesFor(executablePath)) {
        if (holdsResources(candidate)) {
            return candidate;
        }
    }
    return {};
}

bool ResourceRoot::holdsResources(const std::string& directory) {
    std::error_code error;
    return fs::is_regular_file(fs::path(directory) / kMarker, error);
}

std::string ResourceRoot::executablePath(const std::string& fallback) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fallback : self.string();
}
