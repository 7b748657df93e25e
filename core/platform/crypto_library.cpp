#include "core/platform/crypto_library.h"

#include "core/startup/start_up_preloads.h"

#include <dlfcn.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <string>

namespace {

// The soname the application is built against: the library is found where the loader finds any other.
constexpr const char* kLibraryName = "libcrypto.so.3";

template <typename Function>
void bind(void* library, Function& slot, const char* name) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    if (!slot) throw std::runtime_error(std::string("the system's crypto library has no ") + name);
}

// One set-up of AES-256-GCM under a throwaway key and one random byte: the library reads its configuration,
// loads its provider and seeds its generator the first time, wherever that is.
void warmUp(const CryptoLibrary& crypto) {
    unsigned char byte = 0;
    crypto.randomBytes(&byte, 1);
    const unsigned char key[32] = {};
    const unsigned char nonce[12] = {};
    if (EVP_CIPHER_CTX* context = crypto.cipherContextNew()) {
        crypto.encryptInit(context, crypto.aes256Gcm(), nullptr, key, nonce);
        crypto.cipherContextFree(context);
    }
}

const CryptoLibrary* openLibrary() {
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        throw std::runtime_error(std::string("the system's crypto library (") + kLibraryName +
                                 ") cannot be loaded: " + (why ? why : "not found"));
    }
    // Never closed: the library serves the whole run.
    static CryptoLibrary crypto;
    bind(library, crypto.cipherContextNew, "EVP_CIPHER_CTX_new");
    bind(library, crypto.cipherContextFree, "EVP_CIPHER_CTX_free");
    bind(library, crypto.cipherContextControl, "EVP_CIPHER_CTX_ctrl");
    bind(library, crypto.aes256Gcm, "EVP_aes_256_gcm");
    bind(library, crypto.encryptInit, "EVP_EncryptInit_ex");
    bind(library, crypto.encryptUpdate, "EVP_EncryptUpdate");
    bind(library, crypto.encryptFinal, "EVP_EncryptFinal_ex");
    bind(library, crypto.decryptInit, "EVP_DecryptInit_ex");
    bind(library, crypto.decryptUpdate, "EVP_DecryptUpdate");
    bind(library, crypto.decryptFinal, "EVP_DecryptFinal_ex");
    bind(library, crypto.randomBytes, "RAND_bytes");
    warmUp(crypto);
    return &crypto;
}

std::once_flag& started() {
    static std::once_flag flag;
    return flag;
}

// Never destroyed: a cipher kept by a static may end after the other statics.
std::shared_future<const CryptoLibrary*>& opening() {
    static auto* library = new std::shared_future<const CryptoLibrary*>;
    return *library;
}

}  // namespace

void startOpeningCryptoLibrary() {
    std::call_once(started(), [] { startKeptWorker(opening(), openLibrary); });
}

const CryptoLibrary& cryptoLibrary() {
    std::call_once(started(), [] {
        std::packaged_task<const CryptoLibrary*()> open(openLibrary);
        opening() = open.get_future().share();
        open();
    });
    return *opening().get();
}
