#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

// Reads the level geometry texts of a level record: the monster paths ("r,c#r,c#...") and the
// building spots ("r=c,c:c#r=c"), laid on the 84-point grid of a map of a given size. A piece
// that is not a plain integer inside the grid is skipped, so bad data never yields a point off
// the map or a loop over a huge column range.
class LevelPathCodec {
public:
    static constexpr float kCellSize = 84;
    static constexpr float kGridLeft = 8;
    static constexpr float kGridTop = 6;
    // A path point sits this far below its cell's top edge, 9 points above the centre.
    static constexpr float kPointBelowCellTop = 33;

    struct GridCell {
        int row = 0;
        int column = 0;
        constexpr bool operator==(const GridCell&) const = default;
    };

    struct Path {
        std::vector<engine::Vec2> points;  // walking order
        std::vector<GridCell> cells;       // the cell of each point
        // Roles go by piece number, skipped pieces included; an absent role leaves the level's
        // shared value to another path.
        std::optional<engine::Vec2> start;
        std::optional<engine::Vec2> entry;
        std::optional<engine::Vec2> warning;
        std::optional<engine::Vec2> end;
    };

    struct Spots {
        std::vector<engine::Rect> rects;
        std::vector<GridCell> cells;
        // The last cell of the first valid item: where the tutorial points.
        std::optional<engine::Rect> guide;
    };

    // No picture is this long: a longer side means a damaged level, whose geometry is refused.
    static constexpr float kMaxMapLength = 1 << 20;

    explicit LevelPathCodec(engine::Size mapSize);

    // Why the map has no grid at all; empty when its size is usable.
    const std::string& refusal() const { return refusal_; }

    int getRowCount() const { return rowCount_; }
    int getColumnCount() const { return columnCount_; }
    bool isInsideGrid(GridCell cell) const;

    engine::Vec2 pointOf(GridCell cell) const;
    engine::Rect spotOf(GridCell cell) const;

    Path decodePath(std::string_view text) const;
    Spots decodeSpots(std::string_view text) const;

private:
    std::optional<GridCell> parsePoint(std::string_view piece) const;
    std::optional<int> parseRow(std::string_view piece) const;
    std::optional<int> parseColumn(std::string_view piece) const;
    static void assignRole(Path& path, size_t index, size_t pieceCount, engine::Vec2 point);
    void appendSpotRow(Spots& spots, int row, int firstColumn, int lastColumn, bool isGuide) const;

    float mapHeight_;
    int rowCount_;
    int columnCount_;
    std::string refusal_;
};
