#include "engine/assets/Zlib.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace engine {
namespace {

void describe(std::string* why, const std::string& text) {
    if (why) {
        *why = text;
    }
}

// zlib counts in uInt; feeding it in slices keeps buffers over 4 GiB correct.
constexpr std::size_t kSlice = std::numeric_limits<uInt>::max();

// Deflate packs at most about 1032 bytes into one; a header that promises more than its stream
// can hold is damaged, and is refused before its size is allocated.
constexpr std::size_t kMaxRatio = 1032;

// The output grows with what the stream really yields, so a damaged stream that ends early costs
// about what it held, not the size its header claimed.
constexpr std::size_t kFirstOutputBytes = 64 * 1024;
constexpr std::size_t kFirstOutputPerInputByte = 4;

// Up to this stated size (a 2048 x 2048 picture) the output is made at its full size at once and
// the stream unpacked in one go, several times faster than in slices; a damaged header can then
// cost this much for a moment. Beyond it the output grows with what the stream yields.
constexpr std::size_t kLargestWholeOutput = 16 * 1024 * 1024;

struct DecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

uInt sliceOf(std::size_t left) {
    return static_cast<uInt>(left < kSlice ? left : kSlice);
}

std::size_t grownSize(std::size_t current, std::size_t inputSize, std::size_t limit) {
    std::size_t wanted = current == 0
                             ? std::max(kFirstOutputBytes, inputSize * kFirstOutputPerInputByte)
                             : current * 2;
    return std::min(wanted, limit);
}

std::optional<std::vector<uint8_t>> inflateWhole(const uint8_t* data, std::size_t size,
                                                 std::size_t expectedSize, std::string* why) {
    std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) {
        describe(why, "inflate could not start");
        return std::nullopt;
    }
    std::vector<uint8_t> out(std::max<std::size_t>(expectedSize, 1));
    std::size_t consumed = 0;
    std::size_t produced = 0;
    const libdeflate_result result = libdeflate_zlib_decompress_ex(
        decompressor.get(), data, size, out.data(), expectedSize, &consumed, &produced);
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE) {
        describe(why, "more data than expected");
        return std::nullopt;
    }
    if (result != LIBDEFLATE_SUCCESS) {
        describe(why, "inflate error: damaged or truncated stream");
        return std::nullopt;
    }
    if (consumed < size) {
        describe(why, "data after the end of the compressed stream");
        return std::nullopt;
    }
    if (produced != expectedSize) {
        describe(why, "unpacked to " + std::to_string(produced) + " bytes instead of " +
                          std::to_string(expectedSize));
        return std::nullopt;
    }
    out.resize(expectedSize);
    return out;
}

std::optional<std::vector<uint8_t>> inflateGrowing(const uint8_t* data, std::size_t size,
                                                   std::size_t expectedSize, std::string* why) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        describe(why, "inflate could not start");
        return std::nullopt;
    }
    // One spare byte shows a stream that holds more than it should.
    const std::size_t limit = expectedSize + 1;
    std::vector<uint8_t> out;
    std::size_t produced = 0;
    stream.next_in = const_cast<Bytef*>(data);
    std::size_t inLeft = size;
    int status = Z_OK;
    for (;;) {
        if (stream.avail_in == 0) {
            stream.avail_in = sliceOf(inLeft);
            inLeft -= stream.avail_in;
        }
        if (produced == out.size()) {
            if (out.size() == limit) {
                break;
            }
            out.resize(grownSize(out.size(), size, limit));
        }
        stream.next_out = out.data() + produced;
        stream.avail_out = sliceOf(out.size() - produced);
        const uInt room = stream.avail_out;
        status = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        bool inputEnded = stream.avail_in == 0 && inLeft == 0;
        bool stalled = status == Z_BUF_ERROR && stream.avail_out > 0 && inputEnded;
        if ((status != Z_OK && status != Z_BUF_ERROR) || stalled) {
            break;
        }
    }
    bool inputLeft = inLeft > 0 || stream.avail_in > 0;
    const char* message = stream.msg;
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        if (status == Z_OK || status == Z_BUF_ERROR) {
            describe(why, produced > expectedSize ? "more data than expected"
                                                  : "compressed data ends early");
        } else {
            describe(why, std::string("inflate error: ") + (message ? message : "unknown"));
        }
        return std::nullopt;
    }
    if (inputLeft) {
        describe(why, "data after the end of the compressed stream");
        return std::nullopt;
    }
    if (produced != expectedSize) {
        describe(why, "unpacked to " + std::to_string(produced) + " bytes instead of " +
                          std::to_string(expectedSize));
        return std::nullopt;
    }
    out.resize(expectedSize);
    return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> Zlib::inflateExactly(const uint8_t* data, std::size_t size,
                                                         std::size_t expectedSize,
                                                         std::string* why) {
    if (expectedSize / kMaxRatio > size + 1) {
        describe(why, "compressed data too short for the stated size");
        return std::nullopt;
    }
    if (expectedSize <= kLargestWholeOutput) {
        return inflateWhole(data, size, expectedSize, why);
    }
    return inflateGrowing(data, size, expectedSize, why);
}

std::vector<uint8_t> Zlib::deflate(const uint8_t* data, std::size_t size) {
    uLongf bound = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> out(bound);
    compress2(out.data(), &bound, data, static_cast<uLong>(size), Z_BEST_COMPRESSION);
    out.resize(bound);
    return out;
}

uint32_t Zlib::crc32(const uint8_t* data, std::size_t size) {
    return libdeflate_crc32(0, data, size);
}

}  // namespace engine
