#pragma once

#include <vector>

#include "assets/generator/GameContent.h"
#include "battle/LevelPathCodec.h"
#include "engine/assets/Image.h"
#include "engine/core/Geometry.h"

namespace assetgen {

// A level's battle map, drawn from the level's own path and building-spot strings on the game's
// grid: the roads run exactly where monsters walk, stone pads lie exactly on the building spots,
// the monsters' lair is at each path's start and the hearth at the end. Trees and rocks only
// grow on cells that neither a road nor a spot uses.
class MapArt {
public:
    static constexpr float kWidth = 1024;
    static constexpr float kMinHeight = 1344;
    static constexpr float kMaxHeight = 2016;

    // The height the level's data gives, else the smallest map in whole cells that holds every
    // row the level uses.
    static float heightFor(const GameContent::Level& level);
    static engine::Image paint(const GameContent::Level& level, float pixelsPerPoint);

    // The preview on the level card.
    static engine::Size smallSize() { return {150, 170}; }
    static engine::Image paintSmall(const GameContent::Level& level);

private:
    struct Layout {
        float height = 0;
        std::vector<LevelPathCodec::Path> paths;
        LevelPathCodec::Spots spots;
        int rows = 0;
        int columns = 0;
        std::vector<bool> busy;  // cells that a road or a spot uses, row by row
    };

    static Layout layOut(const GameContent::Level& level);
    static void markRoadCells(Layout& layout, const LevelPathCodec::Path& path);
};

}  // namespace assetgen
