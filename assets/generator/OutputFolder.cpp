/*
 * Turns paths relative to one root into real paths and writes files there. Both write overloads go
 * through writeBytes, which makes the parent folder, fills a temporary file and renames it to the
 * target. The first step that reports an error ends the call with false, and why may be null when
 * the caller wants no message.
 */
#include "assets/generator/OutputFolder.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace assetgen {
namespace fs = std::filesystem;

OutputFolder::OutputFolder(std::string root) : root_(std::move(root)) {
    // A root of "out" becomes "out/", so pathOf can simply join strings. An empty root stays empty
    // and leaves the paths relative to the working folder.
    if (!root_.empty() && root_.back() != '/') {
        root_ += '/';
    }
}

std::string OutputFolder::pathOf(const std::string& relativePath) const {
    return root_ + relativePath;
}

bool OutputFolder::exists(const std::string& relativePath) const {
    std::error_code error;
    // The error_code overload gives false instead of throwing when the path cannot be examined. A
    // folder of that name does not count.
    return fs::is_regular_file(pathOf(relativePath), error);
}

bool OutputFolder::prepareFolderFor(const std::string& relativePath, std::string* why) const {
    std::error_code error;
    fs::create_directories(fs::path(pathOf(relativePath)).parent_path(), error);
    if (error) {
        if (why) {
            *why = "cannot make the folder for " + pathOf(relativePath) + ": " + error.message();
        }
        return false;
    }
    return true;
}

bool OutputFolder::writeBytes(const std::string& relativePath, const char* data, std::size_t size,
                              std::string* why) const {
    if (!prepareFolderFor(relativePath, why)) {
        return false;
    }
    std::string target = pathOf(relativePath);
    // Unique per writer so that two jobs never share a temporary file.
    std::string temporary = target + ".tmp" + std::to_string(serial_.fetch_add(1));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
        if (!out) {
            if (why) {
                *why = "cannot write " + temporary;
            }
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    // The block above has ended, so the stream is closed before its file is moved.
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        if (why) {
            *why = "cannot replace " + target + ": " + error.message();
        }
        // Any message is built by now, so error can be reused here.
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

bool OutputFolder::write(const std::string& relativePath, const std::vector<uint8_t>& bytes,
                         std::string* why) const {
    return writeBytes(relativePath, reinterpret_cast<const char*>(bytes.data()), bytes.size(), why);
}

bool OutputFolder::write(const std::string& relativePath, const std::string& text,
                         std::string* why) const {
    return writeBytes(relativePath, text.data(), text.size(), why);
}

}  // namespace assetgen
