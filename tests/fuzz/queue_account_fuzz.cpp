// The reader of the account a queued action was stored under. A text it reads names a user and writes back to a
// form that reads as the same account; its folder name is sixteen hexadecimal digits. Any other text is refused
// without an exception.
#include "core/offline/queue_account.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    const std::optional<QueueAccount> account = QueueAccount::fromText(text);
    if (!account) return 0;
    FUZZ_CHECK(!account->userId.isEmpty());
    const std::optional<QueueAccount> again = QueueAccount::fromText(account->text());
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *account);
    FUZZ_CHECK(again->text() == account->text());
    const QString folder = account->folderName();
    FUZZ_CHECK(folder.size() == 16);
    for (const QChar c : folder) FUZZ_CHECK((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
    return 0;
}
