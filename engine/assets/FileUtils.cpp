#include "engine/assets/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr char kSeparator = '/';

std::string withTrailingSeparator(std::string directory) {
    // The empty test must come first, since back() needs at least one character.
    if (directory.empty() || directory.back() != kSeparator) {
        directory.push_back(kSeparator);
    }
    return directory;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == kSeparator;
}

// The error_code overload makes a missing or unreachable path answer false instead of throwing.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// An empty path, which is what a failed lookup yields, gives an empty container. Callers cannot
// tell that from a file of zero bytes.
template <typename Container>
Container readWholeFile(const std::string& path) {
    Container contents;
    if (path.empty()) {
        return contents;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return contents;
    }
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return contents;
}

bool writeAll(int fd, const std::string& contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        // A write may take only part of the data: if 4 of 10 bytes are accepted, data moves on by
        // 4 and the loop tries the remaining 6.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // An interrupted call wrote nothing, so the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; without it a power cut may bring back the old directory entry.
void syncDirectoryOf(const std::string& path) {
    std::string directory = fs::path(path).parent_path().string();
    // A bare name such as "save.dat" has no parent part, so its folder is the working directory.
    if (directory.empty()) {
        directory = ".";
    }
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    // Failure here is ignored, because the renamed file is already in place.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Creates a fresh file beside `path` under a name no other writer can hold at the same time, so
// that two writers of one file never rename each other's half-written temporary into place.
// Returns its name, or empty (errno set) when nothing could be created.
std::string createSyncedTemporary(const std::string& path, const std::string& contents) {
    std::string name = path + ".XXXXXX";
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    const bool written = ::fchmod(fd, 0644) == 0 && writeAll(fd, contents) && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(name.c_str());
        errno = error;
        return {};
    }
    return name;
}

// A relative writable directory is fixed against the working directory once, so that files in it
// are always opened by their full path and never taken for resource names.
std::string absoluteDirectory(const std::string& directory) {
    if (directory.empty() || isAbsolute(directory)) {
        return directory;
    }
    std::error_code error;
    fs::path absolute = fs::absolute(directory, error);
    if (error) {
        log("FileUtils: cannot make %s absolute: %s", directory.c_str(), error.message().c_str());
        return directory;
    }
    return absolute.lexically_normal().string();
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setResourceRoot(const std::string& directory) {
    // Held absolute: a full path handed out is looked up again as it stands (a sheet names its
    // picture by it), and a relative one would be joined to the root a second time.
    std::error_code error;
    const std::filesystem::path absolute =
        directory.empty() ? std::filesystem::path() : std::filesystem::absolute(directory, error);
    resourceRoot_ = withTrailingSeparator(error ? directory : absolute.string());
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(withTrailingSeparator(path));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& path : paths) {
        addSearchPath(path);
    }
}

// The path is made absolute before the separator is added and the folder created. If creation
// fails, the path stays set and later writes into it report their own errors.
void FileUtils::setWritablePath(const std::string& directory) {
    writablePath_ = withTrailingSeparator(absoluteDirectory(directory));
    std::error_code error;
    fs::create_directories(writablePath_, error);
    if (error) {
        log("FileUtils: cannot create writable directory %s: %s", writablePath_.c_str(),
            error.message().c_str());
    }
}

// With root "/r/" and search path "img/", the name "a.png" is tried as "/r/a.png" and then
// "/r/img/a.png". Only regular files count, so a folder of that name does not end the search.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return {};
    }
    if (isAbsolute(filename)) {
        return isRegularFile(filename) ? filename : std::string();
    }
    std::string candidate = resourceRoot_ + filename;
    if (isRegularFile(candidate)) {
        return candidate;
    }
    for (const std::string& searchPath : searchPaths_) {
        // Relative search paths are joined to the root at lookup time, so changing the root later
        // also moves them.
        std::string directory = isAbsolute(searchPath) ? searchPath : resourceRoot_ + searchPath;
        candidate = directory + filename;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& path) const {
    return !fullPathForFilename(path).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    return readWholeFile<std::string>(fullPathForFilename(filename));
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    return readWholeFile<std::vector<unsigned char>>(fullPathForFilename(filename));
}

// No search takes place: a relative path is taken from the working directory. The result is also
// false when there was nothing to remove.
bool FileUtils::removeFile(const std::string& path) const {
    std::error_code error;
    return fs::remove(path, error);
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& contents,
                                    std::string* why) const {
    const auto fail = [&](int error, const std::string& what) {
        const std::string reason = what + ": " + std::strerror(error);
        if (why != nullptr) {
            *why = reason;
        } else {
            log("FileUtils: %s", reason.c_str());
        }
        return false;
    };
    const std::string temporary = createSyncedTemporary(path, contents);
    if (temporary.empty()) {
        return fail(errno, "cannot write a temporary beside " + path);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const bool failed = fail(errno, "cannot replace " + path);
        removeFile(temporary);
        return failed;
    }
    syncDirectoryOf(path);
    return true;
}

bool FileUtils::createFileExclusively(const std::string& path, const std::string& contents,
                                      bool* existed) const {
    if (existed != nullptr) {
        *existed = false;
    }
    const std::string temporary = createSyncedTemporary(path, contents);
    if (temporary.empty()) {
        log("FileUtils: cannot write a temporary beside %s: %s", path.c_str(),
            std::strerror(errno));
        return false;
    }
    // A link, unlike a rename, never replaces what another writer put there first.
    const bool linked = ::link(temporary.c_str(), path.c_str()) == 0;
    const int error = errno;
    ::unlink(temporary.c_str());
    if (linked) {
        syncDirectoryOf(path);
        return true;
    }
    if (error == EEXIST) {
        if (existed != nullptr) {
            *existed = true;
        }
    } else {
        log("FileUtils: cannot create %s: %s", path.c_str(), std::strerror(error));
    }
    return false;
}

}  // namespace engine
