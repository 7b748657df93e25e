/*
 * Seals and opens single values with AES-256-GCM through a crypto library reached by a table of
 * functions. The constructor loads the key into one context for encrypting and one for decrypting;
 * seal and open then reuse these for value after value, so calls on one object change shared state
 * and must not overlap. Library trouble surfaces as LocalStoreError, while a value that fails
 * authentication comes back as an empty optional, which lets the caller tell a bad record from a
 * broken setup.
 */
#include "core/storage/local_store_cipher.h"

#include "core/platform/crypto_library.h"
#include "core/storage/local_store_database.h"

#include <exception>

namespace {

const unsigned char* bytesOf(QByteArrayView view) { return reinterpret_cast<const unsigned char*>(view.data()); }

[[noreturn]] void cipherFailure(const char* what) {
    throw LocalStoreError(QStringLiteral("local store cipher: %1").arg(QString::fromUtf8(what)));
}

// The library, or a LocalStoreError that says why it is missing.
const CryptoLibrary& crypto() {
    // Callers of the store expect LocalStoreError, so a loading failure of another type is
    // rethrown as one with its text kept.
    try {
        return cryptoLibrary();
    } catch (const std::exception& error) {
        cipherFailure(error.what());
    }
}

}  // namespace

BoxCipher::BoxCipher(const QByteArray& key) {
    // The init calls below get a bare pointer without a length, so the size must be checked before
    // them.
    if (key.size() != keySize) cipherFailure("the key must have 32 bytes");
    m_crypto = &crypto();
    const CryptoLibrary& c = *m_crypto;
    m_encrypt = c.cipherContextNew();
    m_decrypt = c.cipherContextNew();
    // The key schedule is set once; each value then only sets its nonce.
    if (!m_encrypt || !m_decrypt || c.encryptInit(m_encrypt, c.aes256Gcm(), nullptr, bytesOf(key), nullptr) != 1 ||
        c.decryptInit(m_decrypt, c.aes256Gcm(), nullptr, bytesOf(key), nullptr) != 1) {
        // A constructor that throws never reaches its destructor, so both contexts are released
        // here.
        c.cipherContextFree(m_encrypt);
        c.cipherContextFree(m_decrypt);
        cipherFailure("cannot set up AES-256-GCM");
    }
}

BoxCipher::~BoxCipher() {
    m_crypto->cipherContextFree(m_encrypt);
    m_crypto->cipherContextFree(m_decrypt);
}

QByteArray BoxCipher::seal(QByteArrayView plaintext, QByteArrayView associatedData) const {
    // GCM ciphertext is as long as its plaintext, so the size is known up front: 5 bytes give 12 +
    // 5 + 16 = 33, with the tag starting at offset 17.
    QByteArray out(nonceSize + plaintext.size() + tagSize, Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    const CryptoLibrary& c = *m_crypto;
    if (c.randomBytes(nonce, nonceSize) != 1) cipherFailure("no random nonce");
    int length = 0;
    if (c.encryptInit(m_encrypt, nullptr, nullptr, nullptr, nonce) != 1) cipherFailure("encrypt init");
    // A null output marks the input as associated data: authenticated but not stored. It has to go
    // in before the plaintext.
    if (!associatedData.isEmpty() &&
        c.encryptUpdate(m_encrypt, nullptr, &length, bytesOf(associatedData), int(associatedData.size())) != 1)
        cipherFailure("associated data");
    auto* body = nonce + nonceSize;
    if (!plaintext.isEmpty() &&
        c.encryptUpdate(m_encrypt, body, &length, bytesOf(plaintext), int(plaintext.size())) != 1)
        cipherFailure("encrypt");
    if (c.encryptFinal(m_encrypt, body + plaintext.size(), &length) != 1) cipherFailure("encrypt final");
    // The tag exists only once encryptFinal has run.
    if (c.cipherContextControl(m_encrypt, EVP_CTRL_GCM_GET_TAG, tagSize, body + plaintext.size()) != 1)
        cipherFailure("tag");
    return out;
}

std::optional<QByteArray> BoxCipher::open(QByteArrayView sealed, QByteArrayView associatedData) const {
    // Exactly 28 bytes is a sealed empty value; 27 cannot hold both nonce and tag.
    if (sealed.size() < nonceSize + tagSize) return std::nullopt;
    const qsizetype bodySize = sealed.size() - nonceSize - tagSize;
    const unsigned char* nonce = bytesOf(sealed);
    const unsigned char* body = nonce + nonceSize;
    QByteArray plain(bodySize, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int length = 0;
    const CryptoLibrary& c = *m_crypto;
    if (c.decryptInit(m_decrypt, nullptr, nullptr, nullptr, nonce) != 1) cipherFailure("decrypt init");
    if (!associatedData.isEmpty() &&
        c.decryptUpdate(m_decrypt, nullptr, &length, bytesOf(associatedData), int(associatedData.size())) != 1)
        return std::nullopt;
    // These bytes are still unauthenticated; they leave the function only after decryptFinal
    // accepts the tag.
    if (bodySize > 0 && c.decryptUpdate(m_decrypt, out, &length, body, int(bodySize)) != 1) return std::nullopt;
    // The context takes a non-const tag pointer but only reads it.
    auto* tag = const_cast<unsigned char*>(body + bodySize);
    if (c.cipherContextControl(m_decrypt, EVP_CTRL_GCM_SET_TAG, tagSize, tag) != 1) return std::nullopt;
    if (c.decryptFinal(m_decrypt, out + bodySize, &length) != 1) return std::nullopt;
    return plain;
}

QByteArray BoxCipher::randomBytes(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    if (crypto().randomBytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        cipherFailure("no random bytes");
    return bytes;
}
