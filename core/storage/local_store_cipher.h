#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

struct evp_cipher_ctx_st;
struct CryptoLibrary;

// AES-256-GCM for the values of an encrypted box. Every value is sealed under a fresh random 12-byte nonce and
// stored as nonce, ciphertext and 16-byte tag; the associated data binds a value to its box and key, so a value
// moved to another entry fails to open.
class BoxCipher {
public:
    static constexpr int keySize = 32;
    static constexpr int nonceSize = 12;
    static constexpr int tagSize = 16;

    // Throws LocalStoreError unless the key has 32 bytes.
    explicit BoxCipher(const QByteArray& key);
    ~BoxCipher();
    BoxCipher(const BoxCipher&) = delete;
    BoxCipher& operator=(const BoxCipher&) = delete;

    QByteArray seal(QByteArrayView plaintext, QByteArrayView associatedData) const;
    // Nothing when the tag does not match (another key, or altered bytes).
    std::optional<QByteArray> open(QByteArrayView sealed, QByteArrayView associatedData) const;

    // Bytes from the cryptographically secure generator; throws LocalStoreError when it fails.
    static QByteArray randomBytes(int count);

private:
    const CryptoLibrary* m_crypto = nullptr;
    evp_cipher_ctx_st* m_encrypt = nullptr;
    evp_cipher_ctx_st* m_decrypt = nullptr;
};
