/*
 * Feeds texts, numbers and whole files into one running digest and gives it out as fixed-width
 * hex. The digest depends on the order of the calls, so callers must add the same inputs in the
 * same order to get the same value.
 */
#include "assets/generator/Fingerprint.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace assetgen {

Fingerprint& Fingerprint::add(const void* data, std::size_t size) {
    digest_.add(data, size);
    return *this;
}

Fingerprint& Fingerprint::add(const std::string& text) {
    // The length first, so that "ab" + "c" and "a" + "bc" differ.
    add(static_cast<int>(text.size()));
    return add(text.data(), text.size());
}

Fingerprint& Fingerprint::add(int number) {
    return add(&number, sizeof number);
}

bool Fingerprint::addFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::vector<char> chunk(1 << 16);
    // The last read usually comes up short and fails, yet gcount still holds the tail: 70000 bytes
    // arrive as 65536 and then 4464.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        add(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    return true;
}

std::string Fingerprint::hex() const {
    // Sixteen digits and the closing zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest_.value()));
    return text;
}

}  // namespace assetgen
