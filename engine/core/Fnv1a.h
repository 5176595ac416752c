#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// 64-bit FNV-1a, the tree's one digest for fingerprints, seeds and state checks: cheap, stable
// across machines, and never meant to withstand someone choosing inputs. Header-only so that the
// server and the asset generator, which link no engine, may use it too.
class Fnv1a {
public:
    static constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
    static constexpr std::uint64_t kPrime = 0x100000001b3ULL;

    void addByte(unsigned char byte) { hash_ = (hash_ ^ byte) * kPrime; }
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            addByte(bytes[i]);
        }
    }
    void add(std::string_view bytes) { add(bytes.data(), bytes.size()); }
    // Little-endian whatever the machine, so that a digest is the same everywhere.
    void addLittleEndian(std::uint64_t bits) {
        for (int byte = 0; byte < 8; ++byte) {
            addByte(static_cast<unsigned char>(bits & 0xFF));
            bits >>= 8;
        }
    }
    void reset() { hash_ = kOffsetBasis; }
    std::uint64_t value() const { return hash_; }

    static std::uint64_t of(std::string_view bytes) {
        Fnv1a digest;
        digest.add(bytes);
        return digest.value();
    }

private:
    std::uint64_t hash_ = kOffsetBasis;
};

}  // namespace engine
