// The bundle's side libraries missing beside the library that opens them: this program holds the real openers
// (as app.so does) and none of the libraries lies beside it. The shell goes on: a feature's page is the
// unavailable page, its sheets do not open, a request fails with a reason, and each library's failure is
// logged once.
#include "app/feature_library.h"
#include "core/network/http_transport.h"
#include "core/platform/service_library.h"
#include "shell/home/shell_sheets.h"
#include "shell/router/app_routes.h"
#include "shell/router/route_table.h"
#include "shell/router/unavailable_page.h"
#include "shell/ui/bottom_sheet.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

namespace {

qsizetype linesWith(const LogCapture& log, const char* text) {
    return log.lines().filter(QString::fromLatin1(text)).size();
}

TEST(SideLibraries, AFeatureLibraryThatCannotOpenLeavesItsPagesUnavailableAndItsSheetsShut) {
    LogCapture log;
    installFeatureLibrary();
    const RouteTable table = appRouteTable();
    QWidget window;
    window.resize(800, 600);
    window.show();
    for (const char* location : {"/marketing/pipeline", "/distributor/dashboard", "/marketing/pipeline"}) {
        SCOPED_TRACE(location);
        const auto match = table.match(QString::fromLatin1(location));
        ASSERT_TRUE(match.has_value());
        std::unique_ptr<QWidget> page(match->row->build(match->args));
        EXPECT_NE(qobject_cast<UnavailablePage*>(page.get()), nullptr) << "a feature page without its library";
    }
    EXPECT_FALSE(openQuickAddLeadSheet(&window));
    EXPECT_FALSE(openDispatchDirectiveSheet(&window));
    EXPECT_EQ(window.findChild<BottomSheet*>(), nullptr) << "a sheet opened without its library";
    EXPECT_EQ(linesWith(log, "The feature library could not be opened: "), 1) << log.lines().join('\n').toStdString();
    EXPECT_EQ(linesWith(log, kFeatureLibraryFile), 1) << "the reason names the missing file";
}

TEST(SideLibraries, AServicesLibraryThatCannotOpenFailsEachRequestWithAReason) {
    LogCapture log;
    HttpTransport transport(TransportOptions{});
    for (int i = 0; i < 2; ++i) {
        const QString failure = QCoro::waitFor([&]() -> QCoro::Task<QString> {
            try {
                co_await transport.send(SentRequest{RequestSession::current()});
            } catch (const TransportError& error) {
                co_return error.message();
            }
            co_return QString();
        }());
        EXPECT_TRUE(failure.contains(QStringLiteral("The network library could not be loaded."))) << failure.toStdString();
    }
    EXPECT_EQ(serviceLibrary(), nullptr);
    EXPECT_EQ(linesWith(log, "The services library could not be opened: "), 1) << log.lines().join('\n').toStdString();
}

}  // namespace
