/*
 * Computes the checksum one byte at a time through a 256-entry table built at compile time; the
 * single-run overload forwards to the one over parts, which carries one running value across them.
 */
#include "core/storage/value_checksum.h"

#include <array>

namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

}  // namespace

std::uint32_t valueChecksum(QByteArrayView bytes) { return valueChecksum({bytes}); }

std::uint32_t valueChecksum(std::initializer_list<QByteArrayView> parts) {
    // Starting from all ones lets leading zero bytes change the result.
    std::uint32_t c = 0xFFFFFFFFu;
    for (const QByteArrayView part : parts) {
        for (const char byte : part) c = kTable[(c ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}
