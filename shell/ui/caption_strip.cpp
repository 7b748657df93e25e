/*
 * Draws the window's caption row and passes dragging, minimising, maximising and closing on to the
 * installed WindowControl, which is looked up at each use and may be absent. restyle sets the
 * colours and ends in refreshState, because the middle button depends on both the palette and the
 * window's state. The first strip shown while a control is installed also has the window made
 * frameless, which a flag shared by all strips records.
 */
#include "shell/ui/caption_strip.h"

#include "core/l10n/bilingual.h"
#include "core/platform/window_control.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/icons.h"
#include "shell/ui/page.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace {

// One flag for all strips, set when the first of them claims the title bar and not cleared here,
// so later strips don't ask again.
bool g_titleBarTaken = false;

QToolButton* captionButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(46, WindowControl::captionHeight);
    button->setIconSize(QSize(16, 16));
    // Without a focus policy, a click on a caption button leaves the keyboard focus where it was
    // in the page.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

bool CaptionStrip::hasTakenTitleBar() { return g_titleBarTaken; }

CaptionStrip::CaptionStrip(QWidget* parent)
    : QWidget(parent),
      m_title(new QLabel(this)),
      m_minimize(captionButton(this, "captionMinimize")),
      m_maximize(captionButton(this, "captionMaximize")),
      m_close(captionButton(this, "captionClose")) {
    setObjectName(QStringLiteral("CaptionStrip"));
    setFixedHeight(WindowControl::captionHeight);
    setTextStyle(m_title, TextStyle::labelMedium);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addStretch();
    layout->addWidget(m_minimize);
    layout->addWidget(m_maximize);
    layout->addWidget(m_close);

    connect(m_minimize, &QToolButton::clicked, this, [] {
        if (auto control = WindowControl::installed()) control->minimize();
    });
    connect(m_maximize, &QToolButton::clicked, this, &CaptionStrip::toggleMaximized);
    connect(m_close, &QToolButton::clicked, this, [] {
        if (auto control = WindowControl::installed()) control->close();
    });
    bindRetranslate(this, [this] {
        m_minimize->setToolTip(tr2("Minimize", "تصغير"));
        m_minimize->setAccessibleName(m_minimize->toolTip());
        m_close->setToolTip(tr2("Close", "إغلاق"));
        m_close->setAccessibleName(m_close->toolTip());
        // The middle button's text depends on whether the window is maximised, so it is renamed
        // there and not with the two fixed names above.
        refreshState();
    });
    restyle();
}

void CaptionStrip::setDark(bool dark) {
    m_dark = dark;
    restyle();
}

void CaptionStrip::setTransparent(bool transparent) {
    m_transparent = transparent;
    // Only paintEvent reads this flag, so a repaint is enough and the icons and style sheets stay
    // as they are.
    update();
}

void CaptionStrip::setTitle(const QString& title) { m_title->setText(title); }

void CaptionStrip::restyle() {
    const ColorScheme& c = appTheme().colors;
    const QColor glyph = m_dark ? QColor(0xE2, 0xE8, 0xF0) : c.onSurfaceVariant;
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, m_dark ? QColor(0xCB, 0xD5, 0xE1) : c.onSurfaceVariant);
    m_title->setPalette(pal);
    const QString hover = m_dark ? QStringLiteral("rgba(255,255,255,30)") : QStringLiteral("rgba(0,43,107,20)");
    const QString base = QStringLiteral("QToolButton { border-radius: 0px; padding: 0px; background: transparent; }"
                                        "QToolButton:hover { background: %1; }")
                             .arg(hover);
    m_minimize->setStyleSheet(base);
    m_maximize->setStyleSheet(base);
    // Close has its own red hover in both dark and light mode, so it doesn't share the base sheet.
    m_close->setStyleSheet(QStringLiteral("QToolButton { border-radius: 0px; padding: 0px; background: transparent; }"
                                          "QToolButton:hover { background: #D63B3B; }"));
    m_minimize->setIcon(kitIcon(KitIcon::minimize, glyph, 16));
    m_close->setIcon(kitIcon(KitIcon::close, glyph, 16));
    refreshState();
    update();
}

void CaptionStrip::refreshState() {
    const auto control = WindowControl::installed();
    // With no control installed, the state comes from the Qt window, so the glyph can still follow
    // it even though the button then does nothing.
    const bool maximized = control ? control->isMaximized() : (window() && window()->isMaximized());
    const QColor glyph = m_dark ? QColor(0xE2, 0xE8, 0xF0) : appTheme().colors.onSurfaceVariant;
    m_maximize->setIcon(kitIcon(maximized ? KitIcon::restore : KitIcon::maximize, glyph, 16));
    m_maximize->setToolTip(maximized ? tr2("Restore", "استعادة") : tr2("Maximize", "تكبير"));
    m_maximize->setAccessibleName(m_maximize->toolTip());
}

void CaptionStrip::toggleMaximized() {
    const auto control = WindowControl::installed();
    if (!control) return;
    if (control->isMaximized()) control->restore();
    else control->maximize();
    // The state is read back from the control, not assumed from the request, so the glyph shows
    // what the window is reported to be.
    refreshState();
}

void CaptionStrip::paintEvent(QPaintEvent*) {
    // Skips only the background and the bottom line: the title and the buttons are child widgets
    // that paint themselves.
    if (m_transparent) return;
    QPainter p(this);
    p.fillRect(rect(), m_dark ? AppColors::captionBackground : appTheme().colors.surface);
    if (!m_dark) {
        p.setPen(appTheme().colors.outlineVariant);
        p.drawLine(rect().bottomLeft(), rect().bottomRight());
    }
}

void CaptionStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (auto control = WindowControl::installed()) control->startDrag();
        // Accepted even when no control is there to start a drag, so a left press on the strip
        // doesn't travel on to the parent.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CaptionStrip::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        toggleMaximized();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

bool CaptionStrip::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        // The strip stands in for the system's title bar, so the window drops its own once one is shown.
        if (!g_titleBarTaken) {
            // The flag is set only when a control exists; without one, the next Show tries again.
            if (auto control = WindowControl::installed()) {
                // Set before the delayed call runs, so another Show arriving in between, from this
                // strip or a second one, doesn't queue the change twice.
                g_titleBarTaken = true;
                // Not inside the show itself: changing the window's flags hides and shows it again.
                QTimer::singleShot(0, QCoreApplication::instance(), [] {
                    // The timer is tied to the application object, not to the strip, so the change
                    // still happens if this strip is deleted first. The control is looked up again
                    // because it may have gone by then.
                    if (auto installed = WindowControl::installed()) installed->setFrameless(true);
                });
            }
        }
    }
    // Show counts too, since the window may have been maximised or restored while the strip was
    // hidden.
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Show) refreshState();
    return QWidget::event(event);
}
