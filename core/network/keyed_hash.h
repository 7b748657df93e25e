#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A hash of text keyed with a secret drawn once per process from the secure random source (SipHash-1-3). The
// standard library's string hash has a fixed, published seed, so a sender can build any number of keys that
// share one value and turn a hash table into a list; under a secret key, built keys spread like any others.
struct KeyedStringHash {
    std::size_t operator()(std::string_view text) const noexcept;
    std::size_t operator()(const std::string& text) const noexcept { return (*this)(std::string_view(text)); }
};
