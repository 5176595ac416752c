/*
 * Looks up a request's art name in a map that is filled once at construction, then calls the
 * stored painter; an unknown name draws nothing.
 */
#include "assets/generator/ArtTable.h"

#include <utility>

namespace assetgen {

ArtTable::ArtTable(std::map<std::string, ArtFunction> arts) : arts_(std::move(arts)) {}

bool ArtTable::knows(const std::string& art) const {
    return arts_.contains(art);
}

bool ArtTable::paint(Canvas& canvas, const FrameRequest& request, TextRenderer& text) const {
    auto found = arts_.find(request.art);
    if (found == arts_.end()) {
        return false;
    }
    found->second(canvas, request, text);
    return true;
}

}  // namespace assetgen
