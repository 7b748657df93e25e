#pragma once

#include <string>

// The stand-in engine records each argument as lower-case hex of its bytes, so that any text fits on one line of
// its record; the tests write their expectations the same way.
inline std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
