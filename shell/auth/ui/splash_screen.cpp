#include "shell/auth/ui/splash_screen.h"

#include "core/async/async_helpers.h"
#include "core/l10n/bilingual.h"
#include "core/network/api_failure.h"
#include "core/offline/connectivity_monitor.h"
#include "core/startup/app_host.h"
#include "core/startup/detached_task.h"
#include "core/storage/session_store.h"
#include "shell/auth/auth_controller.h"
#include "shell/auth/ui/splash_view.h"
#include "shell/auth/user_role.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"

#include <QEasingCurve>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace std::chrono_literals;

TRELLON_ROUTE("/splash", [](const RouteArgs&) { return new SplashScreen; });

namespace {

// The status text before the first step, in both languages.
const QString kInitialStatus = QStringLiteral("جاري التهيئة والاتصال بالسحابة...");

double cubicAt(double x1, double y1, double x2, double y2, double t) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve.valueForProgress(t);
}

// The progress of t inside [begin, end], 0 before and 1 after.
double interval(double t, double begin, double end) { return qBound(0.0, (t - begin) / (end - begin), 1.0); }

}  // namespace

SplashScreen::SplashScreen(QWidget* parent)
    : Page(parent),
      m_view(new SplashView(this)),
      m_entrance(new QVariantAnimation(this)),
      m_glow(new QVariantAnimation(this)),
      m_statusText(kInitialStatus) {
    setObjectName(QStringLiteral("splashScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setStatusText(m_statusText);
    m_view->setProgress(m_progress);
    m_view->setRetryAction([this] { retry(); });

    m_entrance->setDuration(1400);
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        m_view->setFade(cubicAt(0.42, 0, 1, 1, interval(t, 0.0, 0.7)));
        m_view->setPictureScale(0.92 + 0.08 * cubicAt(0.175, 0.885, 0.32, 1.275, interval(t, 0.1, 0.8)));
    });
    // Forwards and back without end: one pass of 0..2 is a pulse out and in, 2.2 s each way.
    m_glow->setDuration(4400);
    m_glow->setStartValue(0.0);
    m_glow->setEndValue(2.0);
    m_glow->setLoopCount(-1);
    connect(m_glow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double v = value.toDouble();
        const double phase = v <= 1.0 ? v : 2.0 - v;
        m_view->setGlowScale(0.85 + 0.30 * cubicAt(0.42, 0, 0.58, 1, phase));
    });
    m_entrance->start();
    m_glow->start();

    // The first reader of the session creates its controller and so starts the restore; a later splash finds the
    // session decided and leaves at the end of its sequence.
    const bool firstReader = !hasAuthEntry();
    auto auth = authEntry();
    connect(auth.get(), &AuthController::stateChanged, this, [this](const AuthState&, const AuthState& current) {
        if (!current.isLoading && !m_navigated) navigateWhenReady();
    });
    if (firstReader && !auth->state().isLoading)
        QTimer::singleShot(0, this, [this] { navigateWhenReady(); });

    retranslate();
    // The splash is the first frame: it goes on screen at once instead of waiting for the restore, which may
    // wait on a server that does not answer.
    QTimer::singleShot(0, this, [] { releaseFirstFrame(); });
    startDetached(runStartupSequence());
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::retranslate() { m_view->setArabic(isArabic()); }

void SplashScreen::setStep(double progress, const QString& text) {
    m_progress = progress;
    m_statusText = text;
    m_view->setProgress(progress);
    m_view->setStatusText(text);
}

void SplashScreen::setFailure(const QString& text) {
    m_hasError = true;
    m_errorText = text;
    m_view->setError(true, text);
}

QCoro::Task<void> SplashScreen::runStartupSequence() {
    QPointer<SplashScreen> self(this);
    const bool arabic = isArabic();
    const auto pick = [arabic](const char* english, const char* arabicText) {
        return QString::fromUtf8(arabic ? arabicText : english);
    };
    std::exception_ptr failure;
    try {
        co_await async::sleep(400ms);
        if (!self) co_return;
        setStep(0.35, pick("Checking network readiness...", "فحص جاهزية الاتصال والشبكة..."));

        const auto monitor = ConnectivityMonitor::installed();
        const auto results = co_await monitor->checkConnectivity();
        const bool offline = results.contains(ConnectivityResult::none);

        co_await async::sleep(500ms);
        if (!self) co_return;
        if (offline) {
            setStep(0.7, pick("Offline Mode: Restoring local cache...", "وضع عدم الاتصال: استعادة مساحة العمل المحلية..."));
        } else {
            setStep(0.7, pick("Authenticating secure cloud session...", "التحقق من جلسة العمل والأمان السحابي..."));
        }

        co_await SessionStore::instance().warmUp();

        co_await async::sleep(500ms);
        if (!self) co_return;
        setStep(1.0, pick("Synchronizing field routes & dossiers...", "مزامنة المسارات الميدانية والتوجيه..."));

        co_await async::sleep(400ms);
        if (!self) co_return;
        navigateWhenReady();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) setFailure(::errorText(failure));
    emit sequenceFinished();
}

void SplashScreen::navigateWhenReady() {
    if (m_navigated) return;
    const AuthState& state = authEntry()->state();
    if (state.isLoading) {
        QTimer::singleShot(250, this, [this] { navigateWhenReady(); });
        return;
    }
    m_navigated = true;
    // The haptic cue of the mobile platforms has no effect on the desktop. The release is one-shot; the
    // splash normally let the first frame through already.
    releaseFirstFrame();
    if (!state.isAuthenticated) {
        AppRouter::of(this)->go(QStringLiteral("/login"));
    } else {
        goToRoleHome(state.role.toUpper());
    }
}

void SplashScreen::goToRoleHome(const QString& role) { AppRouter::of(this)->go(homeRouteForRole(role)); }

void SplashScreen::retry() {
    m_hasError = false;
    m_errorText.clear();
    m_view->setError(false, QString());
    m_progress = 0.15;
    m_view->setProgress(0.15);
    startDetached(runStartupSequence());
}
