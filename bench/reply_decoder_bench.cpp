// Decoding a reply body that holds one object of very many keys: the app's ordered decoder against nlohmann's
// unordered parse of the same text. The ordered document must not cost more than a small multiple of it.
#include "core/network/reply_decoder.h"
#include "tests/support/colliding_keys.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

constexpr int kKeys = 100000;

const QByteArray& wideObject() {
    static const QByteArray text = [] {
        std::string out = "{";
        for (int i = 0; i < kKeys; ++i) {
            if (i > 0) out += ',';
            out += "\"field_" + std::to_string(i) + "\":" + std::to_string(i);
        }
        out += '}';
        return QByteArray::fromStdString(out);
    }();
    return text;
}

void BM_DecodeWideObject(benchmark::State& state) {
    const QByteArray& body = wideObject();
    for (auto _ : state) {
        DecodedBody decoded = replyDecoder::decode(body, "application/json");
        if (!decoded.problem.isEmpty() || decoded.value.size() != kKeys) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

void BM_DecodeWideObjectUnordered(benchmark::State& state) {
    const QByteArray& body = wideObject();
    for (auto _ : state) {
        nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end());
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

// The same width, but every key built to share one value of the standard string hash: the key index must not
// care (within a small multiple of the unordered parse of ordinary keys).
void BM_DecodeWideObjectCollidingKeys(benchmark::State& state) {
    static const std::vector<std::string> keys = keysSharingOneStandardHash(kKeys);
    if (keys.empty()) {
        state.SkipWithError("this standard library's string hash is not the one the keys were built for");
        return;
    }
    static const QByteArray body = objectOfKeys(keys);
    for (auto _ : state) {
        DecodedBody decoded = replyDecoder::decode(body, "application/json");
        if (!decoded.problem.isEmpty() || decoded.value.size() != keys.size()) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

}  // namespace

BENCHMARK(BM_DecodeWideObjectCollidingKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWideObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWideObjectUnordered)->Unit(benchmark::kMillisecond);
