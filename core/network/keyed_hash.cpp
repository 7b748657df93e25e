/*
 * Hashes a text by mixing it, eight bytes at a time, into four 64-bit words seeded from the
 * process key. The key is drawn on the first call and shared by later ones. Equal texts therefore
 * hash alike within one run but not across runs, so a hash must not be stored or sent.
 */
#include "core/network/keyed_hash.h"

#include "core/platform/secure_random.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace siphash {

using Key = std::array<std::uint64_t, 2>;

// A failing source is caught here because the hash operator is noexcept: an exception escaping it
// would end the program.
Key drawKey() {
    Key key{};
    try {
        secureRandom().fill(reinterpret_cast<unsigned char*>(key.data()), sizeof(key));
    } catch (...) {
        // Without the system's source the key still differs per process; only its secrecy is weaker.
        key[0] = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        key[1] = reinterpret_cast<std::uintptr_t>(&key) ^ 0x9e3779b97f4a7c15ull;
    }
    return key;
}

const Key& processKey() {
    static const Key key = drawKey();
    return key;
}

constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    }

    void absorb(std::uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

std::uint64_t littleEndianWord(const unsigned char* p, std::size_t n) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t(p[i]) << (8 * i);
    return word;
}

}  // namespace siphash


std::size_t KeyedStringHash::operator()(std::string_view text) const noexcept {
    const siphash::Key& key = siphash::processKey();
    siphash::State s{key[0] ^ 0x736f6d6570736575ull, key[1] ^ 0x646f72616e646f6dull, key[0] ^ 0x6c7967656e657261ull,
            key[1] ^ 0x7465646279746573ull};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t whole = text.size() & ~std::size_t(7);
    for (std::size_t i = 0; i < whole; i += 8) s.absorb(siphash::littleEndianWord(bytes + i, 8));
    // At most seven bytes are left, so the top byte is free for the length modulo 256. For 11
    // bytes, one full word is absorbed, then the last three bytes in the low 24 bits with 11 on
    // top. An empty text still absorbs one word.
    s.absorb(siphash::littleEndianWord(bytes + whole, text.size() - whole) | (std::uint64_t(text.size() & 0xff) << 56));
    s.v2 ^= 0xff;
    s.round();
    s.round();
    s.round();
    return static_cast<std::size_t>(s.v0 ^ s.v1 ^ s.v2 ^ s.v3);
}
