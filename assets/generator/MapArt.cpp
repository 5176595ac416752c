/*
 * Paints a level's battle map as an image, and a small framed preview of the same picture. A
 * layout step first decodes the level's path and spot strings and notes which grid cells they use;
 * painting then stacks ground, roads, pebbles, pads, scenery, lairs and the hearth, later layers
 * covering earlier ones. One dice object, seeded from the page code and level number, is handed
 * through the steps that need chance, so an extra draw in one step shifts the choices made after
 * it. The drawing helpers work in picture coordinates, so decoded positions go through onPicture
 * first.
 */
#include "assets/generator/MapArt.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "assets/generator/ArtKit.h"
#include "assets/generator/Canvas.h"
#include "assets/generator/Random.h"
#include "assets/generator/ValueNoise.h"

namespace assetgen {
namespace {

using engine::Rect;
using engine::Vec2;

constexpr float kCell = LevelPathCodec::kCellSize;
constexpr float kRoadWidth = 58;
// Added on both sides of the sand, so the rim pass is 58 + 2 * 6 = 70 points wide.
constexpr float kRoadEdge = 6;
const Colour kInk = ArtKit::kInk;
const Colour kSand = Colour::rgb(226, 194, 132);
const Colour kSandEdge = Colour::rgb(156, 114, 62);

// Map coordinates have y upwards from the bottom; the picture's rows run downwards.
Vec2 onPicture(Vec2 mapPoint, float height) {
    // On a map 1344 high, a point at y = 100 lands 1244 points below the picture's top.
    return {mapPoint.x, height - mapPoint.y};
}

// A map rectangle starts at its lower edge and a picture rectangle at its upper one, so the height
// is subtracted too: on a map 1344 high, y = 100 with height 80 becomes 1344 - 100 - 80 = 1164.
Rect onPicture(const Rect& mapRect, float height) {
    return {mapRect.origin.x, height - mapRect.origin.y - mapRect.size.height, mapRect.size.width,
            mapRect.size.height};
}

void ground(Canvas& canvas, uint32_t seed) {
    // Flat patches of three greens, like a painted board: clear to read, and cheap to store.
    ValueNoise broad(seed);
    // Seeded apart from the broad noise, so the small tufts need not follow the large patches.
    ValueNoise tufts(seed + 1);
    const Colour greens[] = {Colour::rgb(92, 154, 62), Colour::rgb(108, 170, 70),
                             Colour::rgb(124, 184, 78)};
    float width = canvas.width();
    float height = canvas.height();
    canvas.paintCells(1, [&](Vec2 p) {
        float patch = broad.fractal(p.x / 160, p.y / 160, 2);
        int tone = patch < 0.42f ? 0 : patch < 0.58f ? 1 : 2;
        // The test on tone keeps the raised index inside the three greens; the lightest patches
        // get no tufts.
        if (tone < 2 && tufts.at(p.x / 16, p.y / 16) > 0.86f) {
            ++tone;
        }
        Colour grass = greens[tone];
        float edge = std::min({p.x, width - p.x, p.y, height - p.y});
        // Darkens a border in two steps by distance to the nearest side: factor 0.8 under 10
        // points, 0.9 from there up to 24.
        if (edge < 24) {
            grass = grass.shade(edge < 10 ? 0.8f : 0.9f);
        }
        return grass;
    });
}

// A line of one point has no segments, so it becomes a dot as wide as the road; an empty line
// draws nothing. The round ends of the capsules fill the corners where two segments meet.
void roads(Canvas& canvas, const std::vector<std::vector<Vec2>>& lines, float width,
           const Colour& colour) {
    for (const std::vector<Vec2>& line : lines) {
        if (line.size() == 1) {
            canvas.fill(Shape::circle(line.front(), width * 0.5f), colour);
        }
        // Written as i + 1 < size, because size - 1 would wrap round to a huge number on an empty
        // line.
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            canvas.fill(Shape::capsule(line[i], line[i + 1], width), colour);
        }
    }
}

// Each segment gets one pebble per whole 14 points, so 100 points give 7 and a segment under 14
// gives none. A pebble reaches at most 3.5 * 1.3 = 4.55 points from its centre, which is up to 22
// off the middle line, so it stays within the sand's half width of 29.
void pebbles(Canvas& canvas, const std::vector<std::vector<Vec2>>& lines, Random& dice) {
    for (const std::vector<Vec2>& line : lines) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            Vec2 span = line[i + 1] - line[i];
            float length = span.length();
            // Unit vector at right angles to the segment; the fixed value avoids dividing by zero
            // when two points coincide.
            Vec2 across = length > 0 ? Vec2(-span.y, span.x) / length : Vec2(0, 1);
            int count = static_cast<int>(length / 14);
            for (int k = 0; k < count; ++k) {
                Vec2 at = line[i] + span * dice.unit() + across * dice.between(-22, 22);
                float r = dice.between(1.5f, 3.5f);
                canvas.fill(Shape::ellipse(at, r * 1.3f, r), Colour::rgb(186, 150, 96, 200));
            }
        }
    }
}

void lair(Canvas& canvas, Vec2 at) {
    canvas.fill(Shape::ellipse(at + Vec2(0, 4), 40, 30), Colour{0, 0, 0, 0.3f});
    canvas.fillOutlined(Shape::ellipse(at, 36, 28),
                        Paint::radial(at, 36, Colour::rgb(30, 10, 40), Colour::rgb(110, 50, 140)),
                        kInk, 3);
    // The rings shrink from 26 by 19 through 19 by 14 to 12 by 9, all inside the 36 by 28 mouth.
    for (int i = 0; i < 3; ++i) {
        canvas.stroke(Shape::ellipse(at, 26 - 7.0f * static_cast<float>(i),
                                     19 - 5.0f * static_cast<float>(i)),
                      Colour::rgb(190, 120, 230, 160), 2);
    }
    for (float side : {-1.0f, 1.0f}) {
        canvas.fillOutlined(Shape::ellipse(at + Vec2(side * 36, 8), 12, 9),
                            Colour::rgb(130, 124, 116), kInk, 1.8f);
    }
}

void hearth(Canvas& canvas, Vec2 at) {
    // The base the monsters must not reach: a small stone keep with its fire.
    canvas.fill(Shape::ellipse(at + Vec2(0, 26), 46, 14), Colour{0, 0, 0, 0.3f});
    Rect keep{at.x - 36, at.y - 34, 72, 60};
    canvas.fillOutlined(Shape::rect(keep, 4),
                        Paint::vertical(keep.getMinY(), Colour::rgb(206, 196, 180), keep.getMaxY(),
                                        Colour::rgb(130, 120, 106)),
                        kInk, 3);
    // Four blocks 12 wide at steps of 20 span 3 * 20 + 12 = 72, exactly the keep's width. Each
    // rises 10 above the wall but is 11 high, so it overlaps the wall by a point and leaves no
    // gap.
    for (int i = 0; i < 4; ++i) {
        canvas.fillOutlined(
            Shape::rect({keep.getMinX() + static_cast<float>(i) * 20, keep.getMinY() - 10, 12, 11}),
            Colour::rgb(196, 186, 170), kInk, 2);
    }
    // The door's foot, -6 + 32 = 26 below the centre, meets the keep's lower edge at -34 + 60 =
    // 26.
    canvas.fillOutlined(Shape::rect({at.x - 14, at.y - 6, 28, 32}, 12), Colour::rgb(60, 34, 16),
                        kInk, 2);
    Vec2 fire = at + Vec2(0, -48);
    // The glow fades to zero alpha at 26 points, the circle's own radius, so it shows no hard rim.
    canvas.fill(Shape::circle(fire, 26),
                Paint::radial(fire, 26, Colour{1, 0.75f, 0.2f, 0.6f}, Colour{1, 0.5f, 0.1f, 0}));
    // Circle and triangle are joined before painting, so the ink runs round the whole flame and
    // not across it where the two overlap.
    canvas.fillOutlined(Shape::circle(fire + Vec2(0, 4), 9)
                            .unitedWith(Shape::polygon(
                                {fire + Vec2(-9, 2), fire + Vec2(1, -18), fire + Vec2(9, 2)})),
                        Paint::vertical(fire.y - 18, Colour::rgb(255, 240, 140), fire.y + 12,
                                        Colour::rgb(240, 90, 20)),
                        kInk, 1.5f);
    canvas.fillOutlined(Shape::capsule(at + Vec2(30, -30), at + Vec2(30, -70), 3),
                        Colour::rgb(120, 80, 40), kInk, 1);
    canvas.fillOutlined(
        Shape::polygon({at + Vec2(31, -70), at + Vec2(54, -63), at + Vec2(31, -56)}),
        Colour::rgb(220, 50, 40), kInk, 1.2f);
}

void spotPad(Canvas& canvas, const Rect& cell, Random& dice) {
    Rect pad{cell.origin.x + 5, cell.origin.y + 5, cell.size.width - 10, cell.size.height - 10};
    canvas.fill(Shape::rect({pad.origin.x, pad.origin.y + 3, pad.size.width, pad.size.height}, 12),
                Colour{0, 0, 0, 0.3f});
    canvas.fillOutlined(Shape::rect(pad, 12),
                        Paint::vertical(pad.getMinY(), Colour::rgb(182, 174, 160), pad.getMaxY(),
                                        Colour::rgb(140, 132, 118)),
                        Colour::rgb(96, 86, 74), 2.5f);
    // Nine paving stones, centred at 0.2, 0.5 and 0.8 of the pad in each direction and then nudged
    // by up to 2 points.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Vec2 at{pad.origin.x + pad.size.width * (0.2f + 0.3f * static_cast<float>(column)),
                    pad.origin.y + pad.size.height * (0.2f + 0.3f * static_cast<float>(row))};
            at += Vec2(dice.between(-2, 2), dice.between(-2, 2));
            // The dark stone goes first. The light one over it shares its top edge but is 1 point
            // narrower on each side and 3 shorter, which leaves a dark edge at the sides and
            // below.
            canvas.fill(Shape::rect({at.x - 9, at.y - 8, 18, 16}, 5),
                        Colour::rgb(120, 112, 100, 90));
            canvas.fill(Shape::rect({at.x - 8, at.y - 8, 16, 13}, 5),
                        Colour::rgb(196, 188, 174, 120));
        }
    }
}

// The given point lies in the crown, not at the foot: with size 30 the trunk ends 27 points below
// it, where the shadow lies, and the crown reaches 21.6 above it. The trunk is painted before the
// crown so that the leaves cover its top.
void tree(Canvas& canvas, Vec2 at, float size, Random& dice) {
    canvas.fill(Shape::ellipse(at + Vec2(4, size * 0.9f), size * 0.9f, size * 0.3f),
                Colour{0, 0, 0, 0.25f});
    canvas.fillOutlined(Shape::rect({at.x - 5, at.y + size * 0.2f, 10, size * 0.7f}, 3),
                        Colour::rgb(120, 76, 36), kInk, 1.5f);
    Colour leaf = Colour::mix(Colour::rgb(40, 110, 40), Colour::rgb(70, 140, 50), dice.unit());
    Shape crown =
        Shape::circle(at + Vec2(0, -size * 0.1f), size * 0.62f)
            .unitedWith(Shape::circle(at + Vec2(-size * 0.42f, size * 0.12f), size * 0.45f))
            .unitedWith(Shape::circle(at + Vec2(size * 0.42f, size * 0.12f), size * 0.45f));
    canvas.fillOutlined(crown,
                        Paint::radial(at - Vec2(size * 0.3f, size * 0.4f), size * 1.3f,
                                      leaf.shade(1.35f), leaf.shade(0.75f)),
                        kInk, 2);
}

void bush(Canvas& canvas, Vec2 at, float size, Random& dice) {
    Colour leaf = Colour::mix(Colour::rgb(60, 130, 50), Colour::rgb(90, 160, 60), dice.unit());
    Shape shape =
        Shape::circle(at, size * 0.5f)
            .unitedWith(Shape::circle(at + Vec2(-size * 0.45f, size * 0.12f), size * 0.36f))
            .unitedWith(Shape::circle(at + Vec2(size * 0.45f, size * 0.12f), size * 0.36f));
    // The shadow is the bush's own shape shifted right and down, so it has to be painted before
    // the bush that covers most of it.
    canvas.fill(shape.moved({2, 4}), Colour{0, 0, 0, 0.2f});
    canvas.fillOutlined(
        shape, Paint::radial(at - Vec2(size * 0.2f, size * 0.3f), size, leaf.shade(1.3f), leaf),
        kInk, 1.6f);
    if (dice.below(2) == 0) {
        for (int i = 0; i < 3; ++i) {
            canvas.fill(Shape::circle(at + Vec2(dice.between(-size * 0.5f, size * 0.5f),
                                                dice.between(-size * 0.2f, size * 0.2f)),
                                      2.5f),
                        Colour::rgb(230, 60, 60));
        }
    }
}

void rocks(Canvas& canvas, Vec2 at, float size, Random& dice) {
    for (int i = 0; i < 3; ++i) {
        Vec2 p = at + Vec2(dice.between(-size * 0.4f, size * 0.4f),
                           dice.between(-size * 0.2f, size * 0.25f));
        // For size 40 this gives radii from 8 to 14.4. Each rock is finished before the next
        // begins, so later ones overlap earlier ones.
        float r = size * dice.between(0.2f, 0.36f);
        canvas.fill(Shape::ellipse(p + Vec2(2, r * 0.6f), r * 1.1f, r * 0.4f),
                    Colour{0, 0, 0, 0.2f});
        canvas.fillOutlined(Shape::ellipse(p, r * 1.15f, r * 0.85f),
                            Paint::radial(p - Vec2(r * 0.4f, r * 0.4f), r * 1.5f,
                                          Colour::rgb(200, 196, 186), Colour::rgb(120, 116, 108)),
                            kInk, 1.5f);
    }
}

void flowers(Canvas& canvas, Vec2 at, float size, Random& dice) {
    const Colour petals[] = {Colour::rgb(255, 240, 110), Colour::rgb(255, 140, 170),
                             Colour::rgb(250, 250, 250), Colour::rgb(170, 150, 255)};
    // Drawn once, so all five flowers of a patch share a colour.
    Colour petal = petals[dice.below(4)];
    for (int i = 0; i < 5; ++i) {
        Vec2 p = at + Vec2(dice.between(-size * 0.5f, size * 0.5f),
                           dice.between(-size * 0.5f, size * 0.5f));
        // Petals sit 72 degrees apart on a circle of 2.6 points; the centre dot is painted after
        // them so that it lies on top.
        for (int k = 0; k < 5; ++k) {
            float angle = static_cast<float>(k) * 2 * ArtKit::kPi / 5;
            canvas.fill(Shape::circle(p + Vec2(std::cos(angle), std::sin(angle)) * 2.6f, 2.2f),
                        petal);
        }
        canvas.fill(Shape::circle(p, 1.8f), Colour::rgb(230, 150, 30));
    }
}

}  // namespace

// Marks the cells at a path's turning points and the ones between them. For two successive cells
// the whole rectangle they span is marked: from row 2, column 3 to row 2, column 6 that is a strip
// of 4 cells, while a slanting step from (2, 3) to (4, 5) takes all 9. Marking a cell twice does
// no harm.
void MapArt::markRoadCells(Layout& layout, const LevelPathCodec::Path& path) {
    auto mark = [&layout](int row, int column) {
        // Cells count from 1 and the vector from 0: with 12 columns, row 2, column 3 is entry 14.
        // Cells outside the grid are dropped, since their index would fall outside the vector or
        // on a cell of another row.
        if (row >= 1 && row <= layout.rows && column >= 1 && column <= layout.columns) {
            layout.busy[static_cast<std::size_t>((row - 1) * layout.columns + column - 1)] = true;
        }
    };
    for (std::size_t i = 0; i < path.cells.size(); ++i) {
        const LevelPathCodec::GridCell& cell = path.cells[i];
        mark(cell.row, cell.column);
        if (i + 1 < path.cells.size()) {
            const LevelPathCodec::GridCell& next = path.cells[i + 1];
            for (int row = std::min(cell.row, next.row); row <= std::max(cell.row, next.row);
                 ++row) {
                for (int column = std::min(cell.column, next.column);
                     column <= std::max(cell.column, next.column); ++column) {
                    mark(row, column);
                }
            }
        }
    }
}

// Row numbers grow downwards, so the largest one found decides the height: if it is 20, 21 cells
// are asked for before clamping. A height given in the data is returned as it is, without the
// clamp.
float MapArt::heightFor(const GameContent::Level& level) {
    if (level.mapHeight > 0) {
        return level.mapHeight;
    }
    // Decoded against a map tall enough for any row, to learn which rows the level uses.
    LevelPathCodec probe({kWidth, kCell * 400});
    // Stays 0 when the strings decode to no cells; the clamp then raises the single cell asked for
    // to the minimum height.
    int lowest = 0;
    for (const std::string* text : {&level.path1, &level.path2}) {
        for (const LevelPathCodec::GridCell& cell : probe.decodePath(*text).cells) {
            lowest = std::max(lowest, cell.row);
        }
    }
    for (const LevelPathCodec::GridCell& cell : probe.decodeSpots(level.towerPath).cells) {
        lowest = std::max(lowest, cell.row);
    }
    // A map of n cells' height holds n - 1 whole rows below the grid's top margin.
    float cells =
        std::clamp(static_cast<float>(lowest + 1), kMinHeight / kCell, kMaxHeight / kCell);
    return cells * kCell;
}

// The height comes first because the codec's grid is built from it, and the busy cells must be
// sized before markRoadCells writes to them. Paths without points are left out, which is what lets
// paint take the front point of each kept path.
MapArt::Layout MapArt::layOut(const GameContent::Level& level) {
    Layout layout;
    layout.height = heightFor(level);
    LevelPathCodec codec({kWidth, layout.height});
    layout.rows = codec.getRowCount();
    layout.columns = codec.getColumnCount();
    layout.busy.assign(static_cast<std::size_t>(layout.rows * layout.columns), false);
    for (const std::string* text : {&level.path1, &level.path2}) {
        LevelPathCodec::Path path = codec.decodePath(*text);
        if (!path.points.empty()) {
            markRoadCells(layout, path);
            layout.paths.push_back(std::move(path));
        }
    }
    layout.spots = codec.decodeSpots(level.towerPath);
    for (const LevelPathCodec::GridCell& cell : layout.spots.cells) {
        layout.busy[static_cast<std::size_t>((cell.row - 1) * layout.columns + cell.column - 1)] =
            true;
    }
    return layout;
}

engine::Image MapArt::paint(const GameContent::Level& level, float pixelsPerPoint) {
    Layout layout = layOut(level);
    float height = layout.height;
    Canvas canvas({kWidth, height}, pixelsPerPoint);
    uint64_t seed = Random::seedOf(level.pageCode + "/" + std::to_string(level.levelNum));
    Random dice(seed);
    ground(canvas, static_cast<uint32_t>(seed));

    std::vector<std::vector<Vec2>> lines;
    for (const LevelPathCodec::Path& path : layout.paths) {
        std::vector<Vec2> line;
        for (const Vec2& point : path.points) {
            line.push_back(onPicture(point, height));
        }
        lines.push_back(std::move(line));
    }
    // The rims of all roads go down before any sand, so where roads meet or cross the sand runs
    // through without a rim across it.
    roads(canvas, lines, kRoadWidth + 2 * kRoadEdge, kSandEdge);
    roads(canvas, lines, kRoadWidth, kSand);
    pebbles(canvas, lines, dice);

    for (const Rect& spot : layout.spots.rects) {
        spotPad(canvas, onPicture(spot, height), dice);
    }

    // Scenery on the free cells only, each piece inside its own cell.
    for (int row = 1; row <= layout.rows; ++row) {
        for (int column = 1; column <= layout.columns; ++column) {
            bool busy =
                layout.busy[static_cast<std::size_t>((row - 1) * layout.columns + column - 1)];
            // Rolled before the busy test, so a busy cell uses up a draw as well. The same roll
            // picks the piece: below 0.2 a tree, below 0.3 a bush, below 0.38 rocks, up to 0.5
            // flowers, and above that the cell stays empty.
            float roll = dice.unit();
            if (busy || roll > 0.5f) {
                continue;
            }
            // Rows count from the top, as the picture does, so no flip is needed; subtracting 0.5
            // gives the middle of a cell that counts from 1.
            Vec2 centre{LevelPathCodec::kGridLeft + (static_cast<float>(column) - 0.5f) * kCell,
                        LevelPathCodec::kGridTop + (static_cast<float>(row) - 0.5f) * kCell};
            centre += Vec2(dice.between(-6, 6), dice.between(-8, 2));
            if (roll < 0.2f) {
                // Raised 6 points because the trunk hangs far below the given point.
                tree(canvas, centre - Vec2(0, 6), dice.between(26, 32), dice);
            } else if (roll < 0.3f) {
                bush(canvas, centre, dice.between(26, 34), dice);
            } else if (roll < 0.38f) {
                rocks(canvas, centre, dice.between(30, 40), dice);
            } else {
                flowers(canvas, centre, dice.between(30, 40), dice);
            }
        }
    }
    // The strip below the last row is grass and flowers only.
    for (float x = 30; x < kWidth - 30; x += 60) {
        if (dice.below(3) == 0) {
            flowers(canvas, {x + dice.between(-10, 10), height - 36}, 30, dice);
        }
    }

    // Painted after the scenery, so nothing from a neighbouring cell covers a lair.
    for (const LevelPathCodec::Path& path : layout.paths) {
        lair(canvas, onPicture(path.points.front(), height));
    }
    // One hearth, where the game ends every path: the end point of the last path that has one.
    std::optional<Vec2> end;
    for (const LevelPathCodec::Path& path : layout.paths) {
        if (path.end) {
            end = path.end;
        }
    }
    // With no end point given, the last point of the last path stands in. A path of a single point
    // is passed over, as its hearth would sit on its own lair.
    if (!end && !layout.paths.empty() && layout.paths.back().points.size() > 1) {
        end = layout.paths.back().points.back();
    }
    if (end) {
        hearth(canvas, onPicture(*end, height));
    }
    return canvas.takeImage();
}

// The map is painted straight at its final size. The 150 by 170 card leaves 134 by 154 points
// inside its margins, and the tighter side sets the scale: for a map 1344 high, 154 / 1344 is less
// than 134 / 1024, so height decides and the map comes out about 117 points wide.
engine::Image MapArt::paintSmall(const GameContent::Level& level) {
    engine::Size size = smallSize();
    Canvas canvas(size);
    canvas.fillOutlined(
        Shape::rect({2, 2, size.width - 4, size.height - 4}, 8),
        Paint::vertical(0, ArtKit::kParchment, size.height, ArtKit::kParchmentShade), kInk, 2);
    float height = heightFor(level);
    float roomWidth = (size.width - 16) * Canvas::kPixelsPerPoint;
    float roomHeight = (size.height - 16) * Canvas::kPixelsPerPoint;
    float scale = std::min(roomWidth / kWidth, roomHeight / height);
    engine::Image map = paint(level, scale);
    canvas.drawCentred(map, canvas.centre());
    // Back from pixels to points, so that the frame fits the image's real size after rounding.
    float drawnWidth = static_cast<float>(map.width) / Canvas::kPixelsPerPoint;
    float drawnHeight = static_cast<float>(map.height) / Canvas::kPixelsPerPoint;
    canvas.stroke(Shape::rect({canvas.centre().x - drawnWidth * 0.5f,
                               canvas.centre().y - drawnHeight * 0.5f, drawnWidth, drawnHeight},
                              2),
                  kInk, 1.5f);
    return canvas.takeImage();
}

}  // namespace assetgen
