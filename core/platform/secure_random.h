#pragma once

#include <cstddef>
#include <functional>

// The operating system's cryptographically secure random source, one for the whole application. Generated
// secrets draw from it; tests install a source of chosen bytes in its place.
//   unsigned char byte;
//   secureRandom().fill(&byte, 1);
class SecureRandom {
public:
    // Fills count bytes; a source that cannot deliver throws std::runtime_error.
    using Source = std::function<void(unsigned char* bytes, std::size_t count)>;

    void fill(unsigned char* bytes, std::size_t count) const;

    // Replaces the source (nullptr: back to the system's). For tests.
    void installForTesting(Source source);

private:
    Source m_source;
};

SecureRandom& secureRandom();
