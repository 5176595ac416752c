#pragma once

#include <string>

namespace fuzz {

// One process-wide scratch directory set as the engine's writable directory, with the build's
// resources as the resource root and the engine log silenced (a damaged input may log on every
// run, and printing would be most of the time spent). Kept in memory where the system offers it:
// the stores sync every write.
class FuzzScratch {
public:
    static FuzzScratch& getInstance();

    const std::string& directory() const { return directory_; }
    std::string file(const std::string& name) const { return directory_ + name; }
    // The build's shipped game database, read only.
    static std::string shippedDatabase();
    // Removes every file in the directory, so that one input never sees the files of another.
    void clear() const;

private:
    FuzzScratch();
    std::string directory_;
};

}  // namespace fuzz
