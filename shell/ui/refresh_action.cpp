#include "shell/ui/refresh_action.h"

#include "core/l10n/bilingual.h"
#include "core/startup/detached_task.h"
#include "core/theme/app_theme.h"
#include "core/theme/wheel_guard.h"
#include "shell/ui/icons.h"
#include "shell/ui/page.h"

#include <QAbstractScrollArea>
#include <QCoro/QCoroFuture>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {

constexpr char kRunningCount[] = "refreshRunningCount";
constexpr char kRestingIcon[] = "refreshRestingIcon";

// A widget that answers F5 for itself and its children. A page may hold a nested one (a tab with a pull of its
// own): F5 goes to the innermost one around the focus.
class RefreshScope : public QObject {
  public:
    RefreshScope(QWidget* scope, std::function<void()> run) : QObject(scope), m_run(std::move(run)) {
        setObjectName(QStringLiteral("refreshScope"));
    }
    void run() const { m_run(); }

  private:
    std::function<void()> m_run;
};

const RefreshScope* scopeOf(const QWidget* widget) {
    for (QObject* child : widget->children()) {
        if (child->objectName() == QLatin1String("refreshScope")) {
            if (const auto* scope = dynamic_cast<const RefreshScope*>(child)) return scope;
        }
    }
    return nullptr;
}

// Nested scopes make their F5 shortcuts ambiguous; whichever of them Qt picks, the innermost scope around the
// focus runs.
void dispatchF5(const RefreshScope* own) {
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (const RefreshScope* scope = scopeOf(w)) {
            scope->run();
            return;
        }
    }
    own->run();
}

void bindF5(QWidget* page, const std::function<void()>& press) {
    const auto* scope = new RefreshScope(page, press);
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), page);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, page, [scope] { dispatchF5(scope); });
    QObject::connect(shortcut, &QShortcut::activatedAmbiguously, page, [scope] { dispatchF5(scope); });
}

// The icon the button shows at rest, turned by `degrees` about its centre.
QIcon turned(const QIcon& icon, QSize size, qreal degrees) {
    QPixmap source = icon.pixmap(size);
    QPixmap result(source.size());
    result.setDevicePixelRatio(source.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF logical = QSizeF(source.size()) / source.devicePixelRatio();
    painter.translate(logical.width() / 2, logical.height() / 2);
    painter.rotate(degrees);
    painter.translate(-logical.width() / 2, -logical.height() / 2);
    painter.drawPixmap(0, 0, source);
    return QIcon(result);
}

void beginRunning(QToolButton* button) {
    const int count = button->property(kRunningCount).toInt();
    button->setProperty(kRunningCount, count + 1);
    if (count > 0) return;
    button->setProperty("refreshing", true);
    button->setProperty(kRestingIcon, QVariant::fromValue(button->icon()));
    auto* spin = new QVariantAnimation(button);
    spin->setObjectName(QStringLiteral("refreshSpin"));
    spin->setStartValue(0.0);
    spin->setEndValue(360.0);
    spin->setDuration(900);
    spin->setLoopCount(-1);
    const QIcon resting = button->icon();
    QObject::connect(spin, &QVariantAnimation::valueChanged, button, [button, resting](const QVariant& value) {
        button->setIcon(turned(resting, button->iconSize(), value.toReal()));
    });
    spin->start();
}

void endRunning(QToolButton* button) {
    const int count = button->property(kRunningCount).toInt() - 1;
    button->setProperty(kRunningCount, count);
    if (count > 0) return;
    if (auto* spin = button->findChild<QVariantAnimation*>(QStringLiteral("refreshSpin"))) {
        spin->stop();
        delete spin;
    }
    button->setIcon(button->property(kRestingIcon).value<QIcon>());
    button->setProperty("refreshing", false);
}

QCoro::Task<void> followLoad(QPointer<QToolButton> button, QCoro::Task<void> load) {
    if (button) beginRunning(button);
    try {
        co_await std::move(load);
    } catch (...) {
        // The load reports its own failure; the button only stops turning.
    }
    if (button) endRunning(button);
}

// How far the wheel must be pulled past the top to refresh (one notch is 120).
constexpr int kPullThreshold = 240;

// Counts the wheel's pull while every view under the pointer is at its top; enough of it within a short while
// pulls. It watches the wheel where it lands (the widget under the pointer), before any view takes it, and leaves
// a wheel to a pull of a nested part (a tab with a pull of its own) nearer the pointer.
class WheelPull : public QObject {
  public:
    WheelPull(QWidget* page, std::function<void()> pull) : QObject(page), m_page(page), m_pull(std::move(pull)) {
        setObjectName(QStringLiteral("wheelPull"));
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
        auto* landed = static_cast<QWidget*>(watched);
        if (!m_page->isVisible() || (landed != m_page && !m_page->isAncestorOf(landed))) return false;
        // The same wheel handed on (to a parent, by a view to its scroll bar, or by the wheel guard from a choice to
        // the area around it) is not a second pull.
        const QEvent* turn = WheelGuard::turnOf(event);
        if (turn == m_seen) return false;
        m_seen = turn;
        QTimer::singleShot(0, this, [this] { m_seen = nullptr; });
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->angleDelta().y() <= 0 || !atTop(landed)) {
            m_pulled = 0;
            return false;
        }
        if (!m_since.isValid() || m_since.elapsed() > kPullWindowMs) m_pulled = 0;
        m_since.start();
        m_pulled += wheel->angleDelta().y();
        if (m_pulled >= kPullThreshold) {
            m_pulled = 0;
            m_pull();
        }
        return false;
    }

  private:
    // Whether nothing between landed and the page would scroll further up, and no nearer pull is there.
    bool atTop(const QWidget* landed) const {
        for (const QWidget* w = landed; w && w != m_page; w = w->parentWidget()) {
            if (w->findChild<QObject*>(QStringLiteral("wheelPull"), Qt::FindDirectChildrenOnly)) return false;
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
                const QScrollBar* bar = area->verticalScrollBar();
                if (bar && bar->value() > bar->minimum()) return false;
            }
        }
        return true;
    }

    static constexpr qint64 kPullWindowMs = 1000;
    QWidget* m_page;
    std::function<void()> m_pull;
    QElapsedTimer m_since;
    const QEvent* m_seen = nullptr;
    int m_pulled = 0;
};


}  // namespace

void bindRefreshButton(QToolButton* button, QWidget* page, std::function<QCoro::Task<void>()> onRefresh) {
    auto shared = std::make_shared<std::function<QCoro::Task<void>()>>(std::move(onRefresh));
    const QPointer<QToolButton> guarded(button);
    const auto press = [shared, guarded] { startDetached(followLoad(guarded, (*shared)())); };
    bindF5(page, press);
    QObject::connect(button, &QToolButton::clicked, page, press);
    refreshOnWheelPull(page, button);
}

QToolButton* addTaskRefreshAffordance(QWidget* page, std::function<QCoro::Task<void>()> onRefresh) {
    auto* button = new QToolButton(page);
    button->setObjectName(QStringLiteral("refreshButton"));
    button->setIcon(kitIcon(KitIcon::refresh, appTheme().colors.onSurfaceVariant));
    button->setIconSize(QSize(22, 22));
    bindRetranslate(button, [button] {
        button->setToolTip(tr2("Refresh (F5)", "تحديث (F5)"));
        button->setAccessibleName(tr2("Refresh", "تحديث"));
    });
    bindRefreshButton(button, page, std::move(onRefresh));
    return button;
}

void refreshOnWheelPull(QWidget* page, QToolButton* button) {
    const QPointer<QToolButton> guarded(button);
    new WheelPull(page, [guarded] {
        if (guarded && guarded->isEnabled()) guarded->click();
    });
}

void refreshOnWheelPull(QWidget* page, std::function<void()> pull) { new WheelPull(page, std::move(pull)); }

QCoro::Task<void> refreshUntil(QFuture<void> ends) { co_await ends; }

void runRefresh(QToolButton* button, QCoro::Task<void> load) { startDetached(followLoad(button, std::move(load))); }

bool isRefreshRunning(const QToolButton* button) { return button && button->property("refreshing").toBool(); }
