// Server links and locations. A link maps to one of the app's own routes or to none; a location that matches a
// route with a parameter gives that parameter as one whole segment, which either stands as a request path
// segment or is refused.
#include "core/network/api_failure.h"
#include "core/network/path_segment.h"
#include "shell/router/route_mapper.h"
#include "shell/router/route_table.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const RouteTable& table() {
    static const RouteTable routes = [] {
        RouteTable t;
        for (const char* pattern : {"/marketing/campaigns/create", "/marketing/campaigns/:id", "/marketing/convert/:id",
                                    "/marketing/lead/:id", "/marketing/outreach/:userId",
                                    "/marketing/visit-dossier/:visitId", "/marketing/visit/:id", "/marketing/pipeline"})
            t.add(QString::fromLatin1(pattern), RouteFrame::window, nullptr);
        return t;
    }();
    return routes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString link = QString::fromUtf8(fuzzBytes(data, size));
    if (const auto route = RouteMapper::map(link, QStringLiteral("https://api.trellon.test"))) {
        FUZZ_CHECK(route->startsWith(u'/'));
        FUZZ_CHECK(!route->contains(u':'));
    }
    if (const auto match = table().match(link)) {
        for (const QString& value : match->args.params) {
            FUZZ_CHECK(!value.isEmpty());
            try {
                const QString segment = requestPathSegment(value);
                FUZZ_CHECK(!segment.contains(u'/') && segment != QLatin1String(".") && segment != QLatin1String(".."));
            } catch (const ApiFailure&) {
            }
        }
        (void)match->args.intParam(QStringLiteral("id"));
    }
    return 0;
}
