#include "tests/support/colliding_keys.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace murmur64 {

constexpr std::uint64_t kMul = (std::uint64_t(0xc6a4a793u) << 32) + 0x5bd1e995u;
constexpr std::uint64_t kSeed = 0xc70f6907u;

constexpr std::uint64_t inverse(std::uint64_t odd) {
    std::uint64_t x = odd;  // right to 3 bits; each Newton step doubles that
    for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
    return x;
}
constexpr std::uint64_t kMulInverse = inverse(kMul);

constexpr std::uint64_t shiftMix(std::uint64_t v) { return v ^ (v >> 47); }

// What a block does to the state, and its inverse (the shift mix undoes itself).
constexpr std::uint64_t mixBlock(std::uint64_t block) { return shiftMix(block * kMul) * kMul; }
constexpr std::uint64_t unmixBlock(std::uint64_t mixed) { return shiftMix(mixed * kMulInverse) * kMulInverse; }

std::uint64_t load(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, 8);
    return word;
}

// Keys that need no escape in JSON text, so that the body is no longer than one of ordinary keys.
bool printable(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
        const auto byte = static_cast<unsigned char>(word >> (8 * i));
        if (byte < 0x20 || byte > 0x7e || byte == '"' || byte == '\\') return false;
    }
    return true;
}

}  // namespace murmur64

std::vector<std::string> keysSharingOneStandardHash(int count) {
    std::vector<std::string> keys;
    if constexpr (sizeof(std::size_t) != 8) return keys;
    // Every key is 16 bytes: the state after its second block is the target, whatever its first block was.
    const std::uint64_t start = murmur64::kSeed ^ (16 * murmur64::kMul);
    const std::uint64_t target = (start ^ murmur64::mixBlock(murmur64::load("collide!"))) * murmur64::kMul;
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_";
    for (std::uint64_t n = 0; static_cast<int>(keys.size()) < count; ++n) {
        char first[8];
        for (int i = 0; i < 8; ++i) first[i] = digits[(n >> (6 * i)) & 63];
        const std::uint64_t afterFirst = (start ^ murmur64::mixBlock(murmur64::load(first))) * murmur64::kMul;
        const std::uint64_t second = murmur64::unmixBlock(afterFirst ^ (target * murmur64::kMulInverse));
        if (!murmur64::printable(second)) continue;
        std::string key(first, 8);
        key.append(reinterpret_cast<const char*>(&second), 8);
        keys.push_back(std::move(key));
    }
    // Another library's hash: say so by giving nothing.
    const std::size_t shared = std::hash<std::string>{}(keys.front());
    for (const std::string& key : keys) {
        if (std::hash<std::string>{}(key) != shared) return {};
    }
    return keys;
}

QByteArray objectOfKeys(const std::vector<std::string>& keys) {
    std::string out = "{";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) out += ',';
        out += '"';
        for (const char c : keys[i]) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 0xf];
                out += hex[c & 0xf];
            } else {
                out += c;
            }
        }
        out += "\":" + std::to_string(i);
    }
    out += '}';
    return QByteArray::fromStdString(out);
}
