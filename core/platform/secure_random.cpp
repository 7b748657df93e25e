/*
 * Fills buffers from the installed source when there is one, otherwise from the crypto library,
 * through one object shared by the process.
 */
#include "core/platform/secure_random.h"

#include "core/platform/crypto_library.h"

#include <climits>
#include <stdexcept>

void SecureRandom::fill(unsigned char* bytes, std::size_t count) const {
    if (m_source) {
        m_source(bytes, count);
        return;
    }
    const CryptoLibrary& crypto = cryptoLibrary();
    while (count > 0) {
        // The length is handed over as an int, so a larger request goes in pieces: 3,000,000,000
        // bytes become 2,147,483,647 and then 852,516,353.
        const int chunk = count > INT_MAX ? INT_MAX : static_cast<int>(count);
        if (crypto.randomBytes(bytes, chunk) != 1) throw std::runtime_error("secure random source unavailable");
        bytes += chunk;
        count -= static_cast<std::size_t>(chunk);
    }
}

void SecureRandom::installForTesting(Source source) { m_source = std::move(source); }

SecureRandom& secureRandom() {
    // Never destroyed: a password may be drawn while the process ends.
    static auto* random = new SecureRandom;
    return *random;
}
