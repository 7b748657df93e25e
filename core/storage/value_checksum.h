#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <initializer_list>

// CRC-32 (the polynomial of zlib and PNG) of a stored value's bytes. It catches every single flipped bit and
// every burst of up to 32 bits, which is what a damaged sector or a stray write leaves behind.
std::uint32_t valueChecksum(QByteArrayView bytes);
// The same over the parts one after another, as if they were one run of bytes.
std::uint32_t valueChecksum(std::initializer_list<QByteArrayView> parts);
