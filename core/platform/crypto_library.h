#pragma once

#include <openssl/evp.h>
#include <openssl/rand.h>

// The system's libcrypto, opened when the app first needs it rather than with the application library: loading it
// costs milliseconds that the start can spend while the keyring answers. It stays the system's shared library, so
// that its security updates reach the store's cipher and its random bytes. Only the functions below are looked up.
struct CryptoLibrary {
    decltype(&::EVP_CIPHER_CTX_new) cipherContextNew = nullptr;
    decltype(&::EVP_CIPHER_CTX_free) cipherContextFree = nullptr;
    decltype(&::EVP_CIPHER_CTX_ctrl) cipherContextControl = nullptr;
    decltype(&::EVP_aes_256_gcm) aes256Gcm = nullptr;
    decltype(&::EVP_EncryptInit_ex) encryptInit = nullptr;
    decltype(&::EVP_EncryptUpdate) encryptUpdate = nullptr;
    decltype(&::EVP_EncryptFinal_ex) encryptFinal = nullptr;
    decltype(&::EVP_DecryptInit_ex) decryptInit = nullptr;
    decltype(&::EVP_DecryptUpdate) decryptUpdate = nullptr;
    decltype(&::EVP_DecryptFinal_ex) decryptFinal = nullptr;
    decltype(&::RAND_bytes) randomBytes = nullptr;
};

// Opens the library on a worker thread, once, and makes its first cipher set-up and random draw there (reading
// its configuration and seeding its generator), so that the first seal on the GUI thread finds them done. The
// end of the event loop waits for the worker. Call it on the GUI thread; later calls do nothing.
void startOpeningCryptoLibrary();

// The opened library: waits for the worker when one was started, else opens it on the calling thread. Throws
// std::runtime_error, every time, when the library or one of its functions cannot be found.
const CryptoLibrary& cryptoLibrary();
