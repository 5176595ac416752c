#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Fnv1a.h"

namespace assetgen {

// A 64-bit FNV-1a digest of everything an output is made from, so that an output whose inputs
// have not changed is not made again.
class Fingerprint {
public:
    Fingerprint& add(const std::string& text);
    Fingerprint& add(int number);
    Fingerprint& add(const void* data, std::size_t size);
    // False when the file cannot be read; the digest then stays as it was.
    bool addFile(const std::string& path);

    uint64_t value() const { return digest_.value(); }
    std::string hex() const;

private:
    engine::Fnv1a digest_;
};

}  // namespace assetgen
