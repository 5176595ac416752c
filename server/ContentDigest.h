#pragma once

#include <string>

#include "server/ContentSet.h"

namespace server {

// A name for a set of content that any store holding exactly that content computes alike: the
// shipped game database carries the one of the content it was built from, so that a fresh
// installation asking a server with that same content is told nothing is new. Rows with status
// 0 (removed) count as absent, as they are to a client.
class ContentDigest {
public:
    // "content-" and sixteen hex digits; the shape a time stamp may also have.
    static constexpr const char* kTokenPrefix = "content-";

    static std::string tokenOf(const ContentSet& content);
    static bool isToken(const std::string& text);
};

}  // namespace server
