#pragma once

#include <string>
#include <vector>

namespace engine {

// Finds resources along search paths and reads and writes whole files.
// A relative name is looked up in the default resource root first, then in each appended search
// path (relative to the resource root unless absolute), in the order they were added.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const { return resourceRoot_; }
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Always absolute (a relative directory is taken from the working directory of the moment)
    // and ends in a path separator; the directory is created when missing.
    void setWritablePath(const std::string& directory);
    const std::string& getWritablePath() const { return writablePath_; }

    // Absolute path of a resource, or empty when it is found nowhere. Absolute names are returned
    // as they stand when the file exists.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& path) const;
    // Whole-file reads of a resource name or an absolute path; empty when unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    bool removeFile(const std::string& path) const;
    // Writes through a temporary file of a name of its own in the same folder, synced and renamed
    // over `path`, so concurrent writers of one file never mix their halves. A failure leaves
    // `path` as it was and is logged, or, when `why` is given, described there instead so that
    // the caller can decide how often to say it.
    bool writeFileAtomically(const std::string& path, const std::string& contents,
                             std::string* why = nullptr) const;
    // Creates `path` with `contents` only when nothing is there yet, whole or not at all: of
    // several writers racing for one path exactly one succeeds. False when the path exists
    // (`existed` is then set) or cannot be written (logged).
    bool createFileExclusively(const std::string& path, const std::string& contents,
                               bool* existed = nullptr) const;

private:
    FileUtils() = default;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace engine
