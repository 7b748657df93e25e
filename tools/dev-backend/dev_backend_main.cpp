// The development backend as a program: the fake REST service with a seeded account for every role that may
// sign in, on a loopback port, until it is stopped.
#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/dev_backend_server.h"
#include "tools/dev-backend/dev_backend_settings.h"
#include "tools/dev-backend/route_registry.h"

#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>

namespace {

void print(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The settings loader and the help check want the options alone, so the program path is
    // dropped.
    const QStringList arguments = app.arguments().mid(1);
    // Help is answered before the settings are read, so it works even where no secret is set.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::fputs(DevBackendSettings::usage().toUtf8().constData(), stdout);
        return 0;
    }

    DevBackendSettings settings;
    // Exit code 2 stands for unusable settings, an unreadable value here or a missing one below; 1
    // stands for a server that could not be built or could not listen.
    try {
        settings = DevBackendSettings::load(arguments);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "trellon_dev_backend: %s\n", error.what());
        return 2;
    }
    if (const QStringList missing = settings.missing(); !missing.isEmpty()) {
        std::fprintf(stderr, "trellon_dev_backend: missing %s\n%s", missing.join(QStringLiteral(", ")).toUtf8().constData(),
                     DevBackendSettings::usage().toUtf8().constData());
        return 2;
    }

    // The server keeps a reference to this backend, so the backend is declared first and destroyed
    // last. Accounts and routes are in place before the server exists.
    DevBackend backend(settings);
    seedAccounts(backend);
    registerDevBackendRoutes(backend);

    std::unique_ptr<DevBackendServer> server;
    try {
        server = std::make_unique<DevBackendServer>(backend);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trellon_dev_backend: %s\n", error.what());
        return 1;
    }
    // With port 0 configured the service's own free port comes back, so the origin below is built
    // from the returned port.
    const quint16 port = server->listenOn(settings.port);
    if (port == 0) {
        std::fprintf(stderr, "trellon_dev_backend: cannot listen on 127.0.0.1:%u\n", unsigned(settings.port));
        return 1;
    }

    // The first line is for scripts that start the backend and need its address.
    print(QStringLiteral("TRELLON_DEV_BACKEND_ORIGIN=") + server->originOf(port));
    print(QStringLiteral("Trellon development backend on ") + server->originOf(port) + QStringLiteral(" (API under /api/)"));
    print(QStringLiteral("Accounts (every one signs in with the configured account password):"));
    for (const DevAccount& account : backend.accounts())
        print(QStringLiteral("  %1  %2  phone %3  %4")
                  .arg(account.role, -24)
                  .arg(account.username, -24)
                  .arg(account.phone, -11)
                  .arg(account.email));
    // Output to a pipe is buffered, and exec() does not return while the backend serves; without
    // the flush a waiting script would not see the address line.
    std::fflush(stdout);
    return app.exec();
}
