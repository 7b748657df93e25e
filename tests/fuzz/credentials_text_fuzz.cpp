// The reader of the login an onboarding reply words into its success text. Whatever the text, a login it finds
// is taken from the text itself, each field from one line and trimmed.
#include "features/distribution/data/credentials_text.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    const auto credentials = credentialsInSuccessText(text);
    if (!credentials) return 0;
    for (const QString* field : {&credentials->username, &credentials->password}) {
        FUZZ_CHECK(text.contains(*field));
        FUZZ_CHECK(!field->contains(u'\n'));
        FUZZ_CHECK(*field == field->trimmed());
    }
    return 0;
}
