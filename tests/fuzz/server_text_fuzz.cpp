// The strike of secrets from a server's text. Whatever the server writes around it, a secret the app holds is gone
// from the struck text, and striking again changes nothing.
#include "core/network/server_text.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString secret = QStringLiteral("fuzz-held-secret-3f9c2a7d41e8");
    static const bool noted = (serverText::noteSecret(secret), true);
    (void)noted;
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    const QString quoted = text + QStringLiteral(" token ") + secret + QStringLiteral(" ") + text;
    const QString struck = serverText::withoutSecrets(quoted);
    FUZZ_CHECK(!struck.contains(secret));
    FUZZ_CHECK(serverText::withoutSecrets(struck) == struck);
    return 0;
}
