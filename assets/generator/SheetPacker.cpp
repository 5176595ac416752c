/*
 * Places pictures in rows on one texture and records where each went. pack sorts the frames,
 * smallestLayout tries several widths through layOut and keeps the best score, and pack then
 * copies the pixels and lists the rectangles. Origins are matched to frames by index, so the
 * frames must not be reordered between laying out and copying.
 */
#include "assets/generator/SheetPacker.h"

#include <algorithm>

namespace assetgen {

// Fills rows from left to right; a row is as high as its tallest frame. Widths of 30, 30 and 20,
// gap included, on a width of 64 put the third on a new row, as 60 + 20 is over 64.
std::optional<SheetPacker::Layout> SheetPacker::layOut(const std::vector<Frame>& frames,
                                                       int width) {
    Layout layout;
    layout.width = width;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const Frame& frame : frames) {
        int w = frame.picture.width + kGap;
        if (w > width) {
            return std::nullopt;
        }
        if (x + w > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        // Half of the gap goes before the picture and the rest after it, which separates it from
        // the texture's border as well as from its neighbours.
        layout.origins.emplace_back(x + kGap / 2, y + kGap / 2);
        x += w;
        rowHeight = std::max(rowHeight, frame.picture.height + kGap);
    }
    layout.height = y + rowHeight;
    return layout;
}

std::optional<SheetPacker::Layout> SheetPacker::smallestLayout(const std::vector<Frame>& frames) {
    int widest = 0;
    for (const Frame& frame : frames) {
        widest = std::max(widest, frame.picture.width + kGap);
    }
    // The widest frame's own width comes first, then the powers of two above it. Each candidate
    // can hold every frame, so only the height can rule one out.
    std::vector<int> widths{widest};
    for (int width = 64; width <= kMaxSide; width *= 2) {
        if (width > widest) {
            widths.push_back(width);
        }
    }
    std::optional<Layout> best;
    for (int width : widths) {
        std::optional<Layout> layout = layOut(frames, width);
        if (!layout || layout->height > kMaxSide) {
            continue;
        }
        // Among layouts of about the same area the squarer one wins.
        auto score = [](const Layout& l) {
            // A 64 by 64 layout scores 4096 + 512 = 4608 and a 128 by 32 one 4096 + 2048 = 6144,
            // so the square wins. On a tie the earlier, narrower layout stays.
            long long a = static_cast<long long>(l.width) * l.height;
            long long side = std::max(l.width, l.height);
            return a + side * side / 8;
        };
        if (!best || score(*layout) < score(*best)) {
            best = layout;
        }
    }
    return best;
}

std::optional<SheetPacker::Result> SheetPacker::pack(std::vector<Frame> frames, std::string* why) {
    if (frames.empty()) {
        // A sheet may rightly have nothing in it (a page with fewer levels than preview sheets).
        Result empty;
        empty.texture.width = 2;
        empty.texture.height = 2;
        empty.texture.pixels.assign(empty.texture.byteCount(), 0);
        empty.sheet.size = {2, 2};
        return empty;
    }
    // Tallest first keeps the rows tight; the name breaks ties so the layout is reproducible.
    std::stable_sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
        if (a.picture.height != b.picture.height) {
            return a.picture.height > b.picture.height;
        }
        return a.name < b.name;
    });
    std::optional<Layout> layout = smallestLayout(frames);
    if (!layout) {
        if (why) {
            *why = "the frames do not fit a texture of " + std::to_string(kMaxSide) + " pixels";
        }
        return std::nullopt;
    }

    Result result;
    result.texture.width = layout->width;
    result.texture.height = layout->height;
    // Zeroed first, because the copying below never touches the gaps or the space left over in a
    // row.
    result.texture.pixels.assign(result.texture.byteCount(), 0);
    result.sheet.size = {static_cast<float>(layout->width), static_cast<float>(layout->height)};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const engine::Image& picture = frames[i].picture;
        auto [left, top] = layout->origins[i];
        // Goes row by row, as picture and texture can differ in width. At 4 bytes a pixel, left 3
        // and top 2 on a texture 64 wide start at byte (2 * 64 + 3) * 4 = 524.
        for (int row = 0; row < picture.height; ++row) {
            std::copy_n(
                picture.pixels.begin() + static_cast<std::ptrdiff_t>(row) * picture.width * 4,
                picture.width * 4,
                result.texture.pixels.begin() +
                    (static_cast<std::ptrdiff_t>(top + row) * layout->width + left) * 4);
        }
        engine::SheetFrameDescription description;
        description.name = frames[i].name;
        description.rect = {static_cast<float>(left), static_cast<float>(top),
                            static_cast<float>(picture.width), static_cast<float>(picture.height)};
        description.sourceSize = {static_cast<float>(picture.width),
                                  static_cast<float>(picture.height)};
        result.sheet.frames.push_back(description);
    }
    // Listed by name, so the written sheet does not depend on the packing order.
    std::sort(result.sheet.frames.begin(), result.sheet.frames.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return result;
}

}  // namespace assetgen
