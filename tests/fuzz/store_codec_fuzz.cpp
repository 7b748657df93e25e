// The row codec of the local store, with the record types the app registers. Bytes it reads are a value whose
// bytes, written again, read back to the same bytes; any other bytes are refused with the store's own error.
#include "core/offline/sync_record_adapters.h"
#include "core/storage/local_store_codec.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const AdapterRegistry& registry() {
    static const AdapterRegistry adapters = [] {
        AdapterRegistry r;
        r.add(std::make_shared<SyncStatusAdapter>());
        r.add(std::make_shared<SyncActionAdapter>());
        return r;
    }();
    return adapters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StoreValue value;
    try {
        value = registry().decode(QByteArrayView(data, static_cast<qsizetype>(size)));
    } catch (const LocalStoreError&) {
        return 0;
    }
    const QByteArray written = registry().encode(value);
    StoreValue again;
    try {
        again = registry().decode(written);
    } catch (const LocalStoreError& refused) {
        std::fprintf(stderr, "written value refused: %s\n", refused.what());
        std::abort();
    }
    FUZZ_CHECK(registry().encode(again) == written);
    return 0;
}
