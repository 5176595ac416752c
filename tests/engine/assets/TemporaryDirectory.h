/*
 * Gives a test its own directory on disk, with helpers that write and read files by relative path
 * and create the folders needed on the way.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace assets_test {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hw-assets-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        // The overload with an error code does not throw on a failed removal, which would be fatal
        // in a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& relative) const { return path_ + "/" + relative; }

    std::string write(const std::string& relative, const std::string& contents) const {
        std::string target = file(relative);
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        // The unnamed stream closes at the end of this statement, so the contents are written
        // before the path is returned.
        std::ofstream(target, std::ios::binary) << contents;
        return target;
    }

    std::string read(const std::string& relative) const {
        std::ifstream in(file(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
};

}  // namespace assets_test
