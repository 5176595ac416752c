/*
 * Turns level texts into cells and map geometry. The constructor derives from the map size how
 * many rows and columns fit, and those counts are the limits for each parsed row and column. Both
 * decoders split the text into pieces, parse and check them, and only then convert cells to points
 * or rectangles. Rows and columns count from 1 at the top left, while map y grows upwards, hence
 * the subtractions from the map height.
 */
#include "battle/LevelPathCodec.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Empty pieces are kept: a trailing "#" is a piece of its own and still counts for the roles.
std::vector<std::string_view> splitKeepingEmpty(std::string_view text, char separator) {
    // The pieces are views into the given text and are valid only as long as it is. "3,4#" yields
    // "3,4" and an empty piece.
    std::vector<std::string_view> pieces;
    size_t begin = 0;
    while (true) {
        size_t found = text.find(separator, begin);
        if (found == std::string_view::npos) {
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, found - begin));
        begin = found + 1;
    }
}

// Digits only: no sign, blank, fraction or exponent, and nothing that overflows an int.
std::optional<int> parsePlainInteger(std::string_view piece) {
    if (piece.empty()) {
        return std::nullopt;
    }
    // Checked first because std::from_chars would accept a leading minus and stop quietly at the
    // first character that is not a digit.
    for (char c : piece) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    int value = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size()) {
        return std::nullopt;
    }
    return value;
}

int fittingCells(float length, float margin) {
    // Written as a negation so that a NaN length also gives 0. A height of 768 with a margin of 6
    // gives 762 / 84, so 9 whole rows.
    if (!(length > margin)) {
        return 0;
    }
    return static_cast<int>(std::floor((length - margin) / LevelPathCodec::kCellSize));
}

}  // namespace

LevelPathCodec::LevelPathCodec(engine::Size mapSize)
    : mapHeight_(mapSize.height), rowCount_(0), columnCount_(0) {
    if (mapSize.width > kMaxMapLength || mapSize.height > kMaxMapLength) {
        char text[128];
        std::snprintf(text, sizeof text, "a map of %g x %g points is beyond any map (at most %g)",
                      mapSize.width, mapSize.height, kMaxMapLength);
        refusal_ = text;
        // Both counts stay 0, so every row and column is rejected and the decoders return empty
        // results.
        return;
    }
    rowCount_ = fittingCells(mapSize.height, kGridTop);
    columnCount_ = fittingCells(mapSize.width, kGridLeft);
}

bool LevelPathCodec::isInsideGrid(GridCell cell) const {
    return cell.row >= 1 && cell.row <= rowCount_ && cell.column >= 1 &&
           cell.column <= columnCount_;
}

engine::Vec2 LevelPathCodec::pointOf(GridCell cell) const {
    float x = static_cast<float>(cell.column - 1) * kCellSize + kGridLeft + kCellSize / 2;
    // On a map 768 high, row 2, column 3 gives x = 168 + 8 + 42 = 218 and y = 768 - (84 + 6 + 33)
    // = 645.
    float y =
        mapHeight_ - (static_cast<float>(cell.row - 1) * kCellSize + kGridTop + kPointBelowCellTop);
    return {x, y};
}

engine::Rect LevelPathCodec::spotOf(GridCell cell) const {
    float x = static_cast<float>(cell.column - 1) * kCellSize + kGridLeft;
    // This is the cell's lower edge: for row 2 on a map 768 high, 768 - (84 + 6 + 84) = 594.
    float y = mapHeight_ - (static_cast<float>(cell.row - 1) * kCellSize + kGridTop + kCellSize);
    return {x, y, kCellSize, kCellSize};
}

LevelPathCodec::Path LevelPathCodec::decodePath(std::string_view text) const {
    Path path;
    if (text.empty()) {
        return path;
    }
    std::vector<std::string_view> pieces = splitKeepingEmpty(text, '#');
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::optional<GridCell> cell = parsePoint(pieces[i]);
        if (!cell) {
            continue;
        }
        engine::Vec2 point = pointOf(*cell);
        // The role follows the piece's place in the text, not the number of points kept. In
        // "1,1#x#1,3#1,4#" the bad second piece leaves no entry, "1,4" is the warning, and the
        // empty last piece leaves no end.
        assignRole(path, i, pieces.size(), point);
        path.points.push_back(point);
        path.cells.push_back(*cell);
    }
    return path;
}

LevelPathCodec::Spots LevelPathCodec::decodeSpots(std::string_view text) const {
    Spots spots;
    if (text.empty()) {
        return spots;
    }
    int itemNumber = 0;
    for (std::string_view entry : splitKeepingEmpty(text, '#')) {
        std::vector<std::string_view> rowAndItems = splitKeepingEmpty(entry, '=');
        if (rowAndItems.size() != 2) {
            continue;
        }
        std::optional<int> row = parseRow(rowAndItems[0]);
        for (std::string_view item : splitKeepingEmpty(rowAndItems[1], ',')) {
            std::vector<std::string_view> range = splitKeepingEmpty(item, ':');
            bool isRange = range.size() == 2;
            // An item with more than one colon, such as "1:2:3", is parsed whole and fails as a
            // number.
            std::optional<int> first = parseColumn(isRange ? range[0] : item);
            std::optional<int> last = parseColumn(isRange ? range[1] : item);
            if (!row || !first || !last) {
                continue;
            }
            // Only valid items are counted, so a damaged first item passes the guide on to the
            // next valid one.
            ++itemNumber;
            appendSpotRow(spots, *row, *first, *last, itemNumber == 1);
        }
    }
    return spots;
}

std::optional<LevelPathCodec::GridCell> LevelPathCodec::parsePoint(std::string_view piece) const {
    std::vector<std::string_view> parts = splitKeepingEmpty(piece, ',');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    std::optional<int> row = parseRow(parts[0]);
    std::optional<int> column = parseColumn(parts[1]);
    if (!row || !column) {
        return std::nullopt;
    }
    return GridCell{*row, *column};
}

std::optional<int> LevelPathCodec::parseRow(std::string_view piece) const {
    std::optional<int> row = parsePlainInteger(piece);
    if (!row || *row < 1 || *row > rowCount_) {
        return std::nullopt;
    }
    return row;
}

std::optional<int> LevelPathCodec::parseColumn(std::string_view piece) const {
    std::optional<int> column = parsePlainInteger(piece);
    if (!column || *column < 1 || *column > columnCount_) {
        return std::nullopt;
    }
    return column;
}

void LevelPathCodec::assignRole(Path& path, size_t index, size_t pieceCount, engine::Vec2 point) {
    // The order of the tests settles short paths: with three pieces the middle one is the entry
    // and there is no warning, and with two there is no end either. Testing index 0 first also
    // keeps a single piece away from the unsigned subtraction below.
    if (index == 0) {
        path.start = point;
    } else if (index == 1) {
        path.entry = point;
    } else if (index == pieceCount - 2) {
        path.warning = point;
    } else if (index == pieceCount - 1) {
        path.end = point;
    }
}

void LevelPathCodec::appendSpotRow(Spots& spots, int row, int firstColumn, int lastColumn,
                                   bool isGuide) const {
    for (int column = firstColumn; column <= lastColumn; ++column) {
        GridCell cell{row, column};
        spots.rects.push_back(spotOf(cell));
        spots.cells.push_back(cell);
        if (isGuide) {
            // Overwritten for each column, so the range 2:4 leaves the guide on column 4.
            spots.guide = spotOf(cell);
        }
    }
}
