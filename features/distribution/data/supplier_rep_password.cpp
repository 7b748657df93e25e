#include "features/distribution/data/supplier_rep_password.h"

#include "core/platform/secure_random.h"

const char kRepPasswordAlphabet[71] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*";

namespace {

constexpr int kRepPasswordLength = 10;
constexpr unsigned kRepAlphabetSize = 70;
// The largest multiple of 70 that a byte can hold: bytes at or above it are drawn again, so that the modulo
// favours no character.
constexpr unsigned kRepUnbiasedLimit = 256 / kRepAlphabetSize * kRepAlphabetSize;

}  // namespace

QString generateRepPassword() {
    QString password;
    password.reserve(kRepPasswordLength);
    while (password.size() < kRepPasswordLength) {
        unsigned char byte = 0;
        secureRandom().fill(&byte, 1);
        if (byte >= kRepUnbiasedLimit) continue;
        password.append(QLatin1Char(kRepPasswordAlphabet[byte % kRepAlphabetSize]));
    }
    return password;
}
