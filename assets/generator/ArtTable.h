#pragma once

#include <functional>
#include <map>
#include <string>

#include "assets/generator/Canvas.h"
#include "assets/generator/FrameRequest.h"
#include "assets/generator/TextRenderer.h"

namespace assetgen {

// The arts one painter module can draw, by the name the manifest asks for.
class ArtTable {
public:
    using ArtFunction = std::function<void(Canvas&, const FrameRequest&, TextRenderer&)>;

    explicit ArtTable(std::map<std::string, ArtFunction> arts);

    bool knows(const std::string& art) const;
    // False for an art it does not know.
    bool paint(Canvas& canvas, const FrameRequest& request, TextRenderer& text) const;

private:
    std::map<std::string, ArtFunction> arts_;
};

}  // namespace assetgen
