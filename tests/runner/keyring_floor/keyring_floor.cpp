// The floor of the host's start: the smallest Qt Widgets program that first makes the keyring reads the host must
// await before its first frame, in the host's order and through the same library (the store key, then the
// session's seven entries, one after another), and only then shows its window. It reports its first painted frame
// on standard output and leaves right after it. It only reads: a missing entry is read as missing.
#include "tests/runner/minimal_window/first_frame_window.h"

#include <QApplication>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <functional>
#include <iterator>

namespace {

// The host's names: they name its keyring entries.
constexpr const char* kOrganization = "Trellon";
constexpr const char* kProduct = "vantora_field_app";

// The store key first, then the session's warm-up.
constexpr const char* kEntries[] = {"vantora_store_key", "access_token",     "tenant_id", "tenant_org_id",
                                    "tenant_org_name",   "tenant_clinic_id", "tenant_clinic_name", "user_role"};

// Reads the entry at `next` and, once it has answered, the ones after it; then calls done.
void readFrom(const QString& service, int next, const std::function<void()>& done) {
    if (next == int(std::size(kEntries))) {
        done();
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(QString::fromLatin1(kEntries[next]));
    QObject::connect(job, &QKeychain::Job::finished, qApp, [service, next, done] { readFrom(service, next + 1, done); });
    job->start();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(kProduct));
    FirstFrameWindow window;
    window.setWindowTitle(QStringLiteral("keyring floor"));
    window.setGeometry(10, 10, 1280, 720);
    QTimer::singleShot(0, &application, [&window] {
        const QString service = QCoreApplication::organizationName() + QLatin1Char('/') +
                                QCoreApplication::applicationName();
        readFrom(service, 0, [&window] { window.show(); });
    });
    return application.exec();
}
