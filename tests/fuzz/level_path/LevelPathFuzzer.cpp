// The level path and building spot decoder on any text and map size: every point and spot it
// yields lies on the map, inside the grid.
#include <cstddef>
#include <cstdint>
#include <string>

#include "battle/LevelPathCodec.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"
#include "tests/fuzz/support/FuzzScratch.h"

namespace {

// The far edges count as on the map: on a map 100 wide, x = 100 passes. A NaN coordinate fails,
// since every comparison with it is false.
bool isOnMap(engine::Vec2 point, engine::Size map) {
    return point.x >= 0 && point.y >= 0 && point.x <= map.width && point.y <= map.height;
}

void checkPath(const LevelPathCodec& codec, const LevelPathCodec::Path& path, engine::Size map) {
    fuzz::require(path.points.size() == path.cells.size(), "every path point has its cell");
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        fuzz::require(codec.isInsideGrid(path.cells[i]), "a path cell lies inside the grid");
        fuzz::require(isOnMap(path.points[i], map), "a path point lies on the map");
    }
    // A role may be absent, for instance when the text gives no path, and only a present one is
    // checked.
    for (const auto& role : {path.start, path.entry, path.warning, path.end}) {
        fuzz::require(!role || isOnMap(*role, map), "a path role lies on the map");
    }
}

void checkSpots(const LevelPathCodec& codec, const LevelPathCodec::Spots& spots) {
    // Rects are checked by number alone; the position check is made on the cells.
    fuzz::require(spots.rects.size() == spots.cells.size(), "every spot has its cell");
    for (const LevelPathCodec::GridCell& cell : spots.cells) {
        fuzz::require(codec.isInsideGrid(cell), "a spot cell lies inside the grid");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Called for its effect: the first call silences the engine log and sets the engine's
    // directories.
    fuzz::FuzzScratch::getInstance();
    fuzz::FuzzInput input(data, size);
    // The remainders bound the map to 0 to 4095 by 0 to 8191, so an empty map is among the sizes
    // tried.
    const engine::Size map(input.takeUint16() % 4096, input.takeUint16() % 8192);
    const std::string text = input.takeRest();
    const LevelPathCodec codec(map);
    // The same text goes through both decoders, whichever of the two it was meant for.
    checkPath(codec, codec.decodePath(text), map);
    checkSpots(codec, codec.decodeSpots(text));
    return 0;
}
