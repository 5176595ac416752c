#pragma once

#include <string>
#include <string_view>

namespace server {

// Entity tags as HTTP carries them: an opaque text in double quotes, compared weakly (a "W/"
// in front of either side is ignored), as an If-None-Match list is compared.
class EntityTag {
public:
    // The tag for an opaque text of letters, digits and the punctuation a token uses.
    static std::string quoted(std::string_view opaque);

    // Whether an If-None-Match value ("*", or a list of tags separated by commas) names `tag`.
    // A value that is no such list names nothing, so the answer is sent in full.
    static bool listNames(std::string_view ifNoneMatch, std::string_view tag);
};

}  // namespace server
