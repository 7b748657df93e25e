// Signing cost of one outgoing request: the payload bytes and the HMAC over timestamp "." payload.
#include "core/network/api_body.h"
#include "core/network/request_signer.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

namespace {

// Times encoding and signing together: each iteration asks the one ApiBody, built outside the
// loop, for its encoded bytes again and signs them with a new timestamp.
nlohmann::ordered_json kilobyteBody() {
    nlohmann::ordered_json body = {{"facility_name", "Al-Noor Medical Centre"}, {"lead_type", "CLINIC"}};
    // The two fields take 63 bytes as JSON, so 79 repeats of 12 bytes reach 1011 and end the loop;
    // adding the "notes" key brings the body to 1022.
    std::string notes;
    while (body.dump().size() + notes.size() < 1000) notes += "visit notes ";
    body["notes"] = notes;
    return body;
}

void BM_SignRequest(benchmark::State& state) {
    const ApiBody body(kilobyteBody());
    const QByteArray secret = "bench-signing-secret";
    for (auto _ : state) {
        const QByteArray payload = body.encoded();
        const QByteArray signature = signRequest(requestTimestamp(), payload, secret);
        benchmark::DoNotOptimize(signature.constData());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.encoded().size()));
}
BENCHMARK(BM_SignRequest);

}  // namespace
