#include "shell/ui/refresh_action.h"

#include "core/l10n/bilingual.h"
#include "core/startup/detached_task.h"
#include "core/theme/app_theme.h"
#include "shell/ui/icons.h"
#include "shell/ui/page.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QToolButton>
#include <QVariantAnimation>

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

QToolButton* makeButton(QWidget* page, const std::function<void()>& press) {
    const auto* scope = new RefreshScope(page, press);
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), page);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, page, [scope] { dispatchF5(scope); });
    QObject::connect(shortcut, &QShortcut::activatedAmbiguously, page, [scope] { dispatchF5(scope); });

    auto* button = new QToolButton(page);
    button->setObjectName(QStringLiteral("refreshButton"));
    button->setIcon(kitIcon(KitIcon::refresh, appTheme().colors.onSurfaceVariant));
    button->setIconSize(QSize(22, 22));
    QObject::connect(button, &QToolButton::clicked, page, press);
    bindRetranslate(button, [button] {
        button->setToolTip(tr2("Refresh (F5)", "تحديث (F5)"));
        button->setAccessibleName(tr2("Refresh", "تحديث"));
    });
    return button;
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

}  // namespace

QToolButton* addPlainRefreshAffordance(QWidget* page, std::function<void()> onRefresh) {
    auto shared = std::make_shared<std::function<void()>>(std::move(onRefresh));
    return makeButton(page, [shared] { (*shared)(); });
}

QToolButton* addTaskRefreshAffordance(QWidget* page, std::function<QCoro::Task<void>()> onRefresh) {
    auto shared = std::make_shared<std::function<QCoro::Task<void>()>>(std::move(onRefresh));
    auto button = std::make_shared<QPointer<QToolButton>>();
    QToolButton* made = makeButton(page, [shared, button] { startDetached(followLoad(*button, (*shared)())); });
    *button = made;
    return made;
}

bool isRefreshRunning(const QToolButton* button) { return button && button->property("refreshing").toBool(); }
