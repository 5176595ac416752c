/*
 * Turns PNG bytes into RGBA8888 pictures and back. Decoding first walks the chunks, checking each
 * checksum and gathering header, palette and joined compressed data in one Chunks value, then
 * inflates that data to exactly the size the header implies. Rows are then restored from top to
 * bottom, since a row's filter may refer to the restored row above it, and converted to four bytes
 * per pixel. Eight-bit RGBA skips the conversion and reuses the inflated buffer. Encoding writes
 * unfiltered rows through the same chunk layout. Failures travel up as false or nullopt, with a
 * reason in the optional `why`.
 */
#include "engine/assets/PngCodec.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/assets/BigEndian.h"
#include "engine/assets/Zlib.h"

namespace engine {
namespace {

// Compared before any chunk is looked at, and written first by encode(); the first chunk starts
// right after these eight bytes.
constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The values are the header's colour type byte itself, so they are compared with it and written to
// it without translation. The enum is unscoped for that reason.
enum ColourType : uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

// Filled by readHeader() before its checks run, so the values may be relied on only after it has
// returned true.
struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bitDepth = 0;
    uint8_t colourType = 0;
    uint8_t interlace = 0;
};

// What readChunks() gathers for the pixel stage. Palette entries are RGBA and opaque until a tRNS
// chunk sets their alpha.
struct Chunks {
    Header header;
    bool haveHeader = false;
    std::vector<std::array<uint8_t, 4>> palette;
    // The IDAT chunks joined in file order: they are pieces of one compressed stream and may be
    // split at any byte, so none can be inflated by itself.
    std::vector<uint8_t> data;
};

// Returns false so that a bool function can record the reason and leave in one statement;
// functions returning an optional call it and then return nullopt.
bool fail(std::string* why, const std::string& text) {
    if (why) {
        *why = text;
    }
    return false;
}

// Samples per pixel as stored, so a palette picture has one, its index. The 0 for an unknown type
// does not reach decode(), because readHeader() has refused such a type by then.
int channelsOf(uint8_t colourType) {
    switch (colourType) {
        case Grey:
        case Palette:
            return 1;
        case GreyAlpha:
            return 2;
        case Rgb:
            return 3;
        case Rgba:
            return 4;
        default:
            return 0;
    }
}

// Depths below 8 are accepted only where a pixel is a single sample, and a palette index has no
// 16-bit form.
bool isSupportedDepth(uint8_t colourType, uint8_t depth) {
    switch (colourType) {
        case Grey:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case Palette:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case Rgb:
        case GreyAlpha:
        case Rgba:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

bool readHeader(const uint8_t* data, uint32_t length, Header& header, std::string* why) {
    // Checked before any access, as the reads below go up to data[12].
    if (length != 13) {
        return fail(why, "bad IHDR length");
    }
    header.width = BigEndian::read32(data);
    header.height = BigEndian::read32(data + 4);
    header.bitDepth = data[8];
    header.colourType = data[9];
    header.interlace = data[12];
    // Must pass before decode() computes buffer sizes from these values.
    if (!Image::isReadableSize(header.width, header.height)) {
        return fail(why, "unsupported picture size");
    }
    if (!isSupportedDepth(header.colourType, header.bitDepth)) {
        return fail(why, "unsupported colour type or bit depth");
    }
    if (data[10] != 0 || data[11] != 0) {
        return fail(why, "unknown compression or filter method");
    }
    // The pixel stage takes the rows as one pass from top to bottom, which interlaced data is not.
    if (header.interlace != 0) {
        return fail(why, "interlaced pictures are not supported");
    }
    return true;
}

void readPalette(const uint8_t* data, uint32_t length, Chunks& chunks) {
    // Bytes short of a whole colour at the end are ignored: a length of 8 gives two entries, from
    // i = 0 and i = 3. The cap of 256 is what an 8-bit index can address.
    for (uint32_t i = 0; i + 2 < length && chunks.palette.size() < 256; i += 3) {
        chunks.palette.push_back({data[i], data[i + 1], data[i + 2], 255});
    }
}

void readPaletteAlpha(const uint8_t* data, uint32_t length, Chunks& chunks) {
    // Entries past the end of the chunk stay opaque. The palette must have been read already,
    // since its size bounds the loop; without one the chunk has no effect.
    for (uint32_t i = 0; i < length && i < chunks.palette.size(); ++i) {
        chunks.palette[i][3] = data[i];
    }
}

bool readChunks(const std::vector<uint8_t>& bytes, Chunks& chunks, std::string* why) {
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        return fail(why, "not a PNG file");
    }
    std::size_t at = kSignature.size();
    // 12 bytes are the least a chunk takes: length, type and checksum of 4 each. This condition
    // also keeps the subtraction below from wrapping.
    while (at + 12 <= bytes.size()) {
        uint32_t length = BigEndian::read32(&bytes[at]);
        if (length > bytes.size() - at - 12) {
            return fail(why, "chunk runs past the end of the file");
        }
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = type + 4;
        // The checksum covers type and data but not the length field, hence length + 4 starting at
        // the type. Chunks of a type not handled below are checked too before being skipped.
        if (Zlib::crc32(type, length + 4) != BigEndian::read32(data + length)) {
            return fail(why, "chunk checksum mismatch");
        }
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (!readHeader(data, length, chunks.header, why)) {
                return false;
            }
            chunks.haveHeader = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            readPalette(data, length, chunks);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            readPaletteAlpha(data, length, chunks);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            chunks.data.insert(chunks.data.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            // Anything after the end chunk is ignored.
            break;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    if (!chunks.haveHeader) {
        return fail(why, "no IHDR chunk");
    }
    if (chunks.header.colourType == Palette && chunks.palette.empty()) {
        return fail(why, "palette picture without a palette");
    }
    return true;
}

// Picks whichever neighbour is nearest to left + up - upLeft, with ties going to left, then up.
// For 10, 20 and 15 the estimate is 15, the distances are 5, 5 and 0, and the result is 15. The
// order of the comparisons is part of the format: another tie rule would restore wrong pixels.
uint8_t paeth(int left, int up, int upLeft) {
    int estimate = left + up - upLeft;
    int toLeft = std::abs(estimate - left);
    int toUp = std::abs(estimate - up);
    int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return static_cast<uint8_t>(left);
    }
    return static_cast<uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// One loop per filter: the filter is the same across a row, and most rows are unfiltered.
bool unfilterRow(uint8_t filter, uint8_t* row, const uint8_t* previous, std::size_t length,
                 std::size_t bpp) {
    // The first `bpp` bytes have no pixel to their left; the minimum keeps this within the row.
    const std::size_t head = std::min(bpp, length);
    switch (filter) {
        case 0:
            return true;
        case 1:
            // Runs from left to right because row[i - bpp] must already be restored. Sums wrap at
            // 256, so 200 + 100 becomes 44.
            for (std::size_t i = bpp; i < length; ++i) {
                row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            }
            return true;
        case 2:
            // Above the first row everything counts as zero, so there is nothing to add.
            if (previous) {
                for (std::size_t i = 0; i < length; ++i) {
                    row[i] = static_cast<uint8_t>(row[i] + previous[i]);
                }
            }
            return true;
        case 3:
            for (std::size_t i = 0; i < length; ++i) {
                int left = i >= bpp ? row[i - bpp] : 0;
                int up = previous ? previous[i] : 0;
                // The sum is formed as an int, up to 510, and halved before the result is cut to a
                // byte; a byte-sized sum would lose its carry.
                row[i] = static_cast<uint8_t>(row[i] + (left + up) / 2);
            }
            return true;
        case 4:
            // With left and upLeft both zero, paeth() always yields `up`, so the first pixel needs
            // no call.
            for (std::size_t i = 0; i < head; ++i) {
                row[i] = static_cast<uint8_t>(row[i] + (previous ? previous[i] : 0));
            }
            for (std::size_t i = head; i < length; ++i) {
                int up = previous ? previous[i] : 0;
                int upLeft = previous ? previous[i - bpp] : 0;
                row[i] = static_cast<uint8_t>(row[i] + paeth(row[i - bpp], up, upLeft));
            }
            return true;
        default:
            return false;
    }
}

// Reads sample `index` of a row as an 8-bit value: 16-bit samples keep their high byte, and
// 1, 2 or 4-bit samples are returned as they stand (palette indices) or scaled (grey).
class SampleReader {
public:
    SampleReader(const uint8_t* row, uint8_t depth, bool scale)
        : row_(row), depth_(depth), scale_(scale) {}

    uint8_t operator()(std::size_t index) const {
        if (depth_ == 8) {
            return row_[index];
        }
        if (depth_ == 16) {
            // Samples are stored with the high byte first, so the even offset holds it.
            return row_[index * 2];
        }
        // Samples are packed from the high bits down. At depth 2, index 5 starts at bit 10: byte
        // 1, shift 8 - 2 - 2 = 4. A grey value of 2 then scales to 2 * 255 / 3 = 170.
        std::size_t bit = index * depth_;
        int shift = 8 - depth_ - static_cast<int>(bit % 8);
        int maximum = (1 << depth_) - 1;
        int value = (row_[bit / 8] >> shift) & maximum;
        return static_cast<uint8_t>(scale_ ? value * 255 / maximum : value);
    }

private:
    // Borrowed: the row must outlive the reader.
    const uint8_t* row_;
    uint8_t depth_;
    bool scale_;
};

bool convertRow(const Chunks& chunks, const uint8_t* row, uint8_t* out) {
    const Header& h = chunks.header;
    // Palette indices must not be scaled, or index 1 of a 1-bit picture would turn into 255.
    SampleReader sample(row, h.bitDepth, h.colourType != Palette);
    for (std::size_t x = 0; x < h.width; ++x, out += 4) {
        switch (h.colourType) {
            case Grey:
                out[0] = out[1] = out[2] = sample(x);
                out[3] = 255;
                break;
            case GreyAlpha:
                out[0] = out[1] = out[2] = sample(x * 2);
                out[3] = sample(x * 2 + 1);
                break;
            case Rgb:
                out[0] = sample(x * 3);
                out[1] = sample(x * 3 + 1);
                out[2] = sample(x * 3 + 2);
                out[3] = 255;
                break;
            case Rgba:
                for (std::size_t c = 0; c < 4; ++c) {
                    out[c] = sample(x * 4 + c);
                }
                break;
            case Palette: {
                uint8_t index = sample(x);
                // A palette may hold fewer colours than the bit depth can address. This is the
                // only way the function returns false.
                if (index >= chunks.palette.size()) {
                    return false;
                }
                std::copy(chunks.palette[index].begin(), chunks.palette[index].end(), out);
                break;
            }
        }
    }
    return true;
}

void appendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    BigEndian::append32(out, static_cast<uint32_t>(data.size()));
    // Kept as an index because the inserts may move the buffer. The checksum starts here, while
    // the length written above counts the data alone.
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    BigEndian::append32(out, Zlib::crc32(&out[typeAt], data.size() + 4));
}

// RGBA pictures of 8-bit samples are already in the decoded layout once unfiltered: each row
// moves down over the filter bytes before it, in the buffer it was unpacked into.
std::optional<Image> unfilterInPlace(std::vector<uint8_t>& raw, const Header& h,
                                     std::size_t rowBytes, std::string* why) {
    const uint8_t* previous = nullptr;
    for (std::size_t y = 0; y < h.height; ++y) {
        // Read before the move, which can overwrite it. With two pixels per row, rowBytes is 8:
        // row 1 has its filter at byte 9 and its pixels at 10 to 17, which go to 8 to 15. The
        // filter of row 2, at 18, is still untouched.
        const uint8_t filter = raw[y * (rowBytes + 1)];
        uint8_t* row = raw.data() + y * rowBytes;
        std::memmove(row, raw.data() + y * (rowBytes + 1) + 1, rowBytes);
        if (!unfilterRow(filter, row, previous, rowBytes, 4)) {
            fail(why, "unknown row filter");
            return std::nullopt;
        }
        previous = row;
    }
    // Cuts the one spare byte per row left at the end, so the buffer has exactly the picture's
    // byte count before it is handed over.
    raw.resize(h.height * rowBytes);
    Image image;
    image.width = static_cast<int>(h.width);
    image.height = static_cast<int>(h.height);
    image.pixels = std::move(raw);
    return image;
}

}  // namespace

std::optional<Image> PngCodec::readSize(const std::vector<uint8_t>& bytes, std::string* why) {
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        fail(why, "not a PNG file");
        return std::nullopt;
    }
    const std::size_t at = kSignature.size();
    // Requires the header to be the first chunk, unlike readChunks(), which accepts it wherever it
    // stands.
    if (at + 12 > bytes.size() || std::memcmp(&bytes[at + 4], "IHDR", 4) != 0) {
        fail(why, "no IHDR chunk");
        return std::nullopt;
    }
    const uint32_t length = BigEndian::read32(&bytes[at]);
    if (length > bytes.size() - at - 12) {
        fail(why, "chunk runs past the end of the file");
        return std::nullopt;
    }
    const uint8_t* data = &bytes[at + 8];
    if (Zlib::crc32(&bytes[at + 4], length + 4) != BigEndian::read32(data + length)) {
        fail(why, "chunk checksum mismatch");
        return std::nullopt;
    }
    Header header;
    if (!readHeader(data, length, header, why)) {
        return std::nullopt;
    }
    return Image::sizeOnly(static_cast<int>(header.width), static_cast<int>(header.height));
}

std::optional<Image> PngCodec::decode(const std::vector<uint8_t>& bytes, std::string* why) {
    Chunks chunks;
    if (!readChunks(bytes, chunks, why)) {
        return std::nullopt;
    }
    const Header& h = chunks.header;
    std::size_t bitsPerPixel = static_cast<std::size_t>(channelsOf(h.colourType)) * h.bitDepth;
    // Rows are padded to whole bytes: 10 pixels of 1 bit give (10 + 7) / 8 = 2.
    std::size_t rowBytes = (h.width * bitsPerPixel + 7) / 8;
    // Filters look back by whole bytes: 6 for 16-bit RGB, and 1 when several pixels share a byte.
    std::size_t bpp = std::max<std::size_t>(1, bitsPerPixel / 8);
    std::string inflateProblem;
    // Each row is preceded by its filter byte, hence rowBytes + 1.
    auto raw = Zlib::inflateExactly(chunks.data.data(), chunks.data.size(),
                                    h.height * (rowBytes + 1), &inflateProblem);
    if (!raw) {
        fail(why, "pixel data: " + inflateProblem);
        return std::nullopt;
    }
    if (h.colourType == Rgba && h.bitDepth == 8) {
        return unfilterInPlace(*raw, h, rowBytes, why);
    }
    Image image;
    image.width = static_cast<int>(h.width);
    image.height = static_cast<int>(h.height);
    image.pixels.resize(image.byteCount());
    const uint8_t* previous = nullptr;
    for (std::size_t y = 0; y < h.height; ++y) {
        uint8_t* line = raw->data() + y * (rowBytes + 1);
        if (!unfilterRow(line[0], line + 1, previous, rowBytes, bpp)) {
            fail(why, "unknown row filter");
            return std::nullopt;
        }
        if (!convertRow(chunks, line + 1, &image.pixels[y * h.width * 4])) {
            fail(why, "palette index out of range");
            return std::nullopt;
        }
        // Points at the restored row in its stored format, not at the converted pixels, because
        // filters work on stored bytes.
        previous = line + 1;
    }
    return image;
}

std::vector<uint8_t> PngCodec::encode(const Image& image) {
    // The size test also guarantees that the row slices below stay inside the pixel buffer.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != image.byteCount()) {
        return {};
    }
    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<uint8_t> header;
    BigEndian::append32(header, static_cast<uint32_t>(image.width));
    BigEndian::append32(header, static_cast<uint32_t>(image.height));
    // Bit depth, colour type, then compression, filter and interlace methods, in the order
    // readHeader() expects.
    header.insert(header.end(), {8, Rgba, 0, 0, 0});
    appendChunk(out, "IHDR", header);

    std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<uint8_t> rows;
    rows.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        // Filter 0, so the row follows unchanged; a picture two pixels wide gives 9 bytes per row.
        rows.push_back(0);
        auto begin = image.pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        rows.insert(rows.end(), begin, begin + static_cast<std::ptrdiff_t>(rowBytes));
    }
    appendChunk(out, "IDAT", Zlib::deflate(rows.data(), rows.size()));
    appendChunk(out, "IEND", {});
    return out;
}

}  // namespace engine
