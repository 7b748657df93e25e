/*
 * Dims the area it covers and centres a card on it. The constructor builds the empty card, callers
 * fill its title, body and buttons, and open() shows it. The card is in no layout, so layoutPanel
 * sets its geometry by hand and runs again whenever the title, the content or the overlay's size
 * changes. Esc, a click beside the card and closeAtOnce all end in close(), which takes effect
 * once.
 */
#include "shell/ui/modal_dialog.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/literal_text.h"
#include "shell/ui/page_viewport.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr int kOuterMargin = 24;

// The body's viewport asks for the whole height of the body at the width it gets, so the card fits a body
// that has room; below that it shrinks down to nothing and the body scrolls.
class BodyViewport : public PageViewport {
public:
    explicit BodyViewport(QWidget* body, QWidget* parent) : PageViewport(body, parent) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Passes on the body's height for a width, so that layoutPanel measures wrapped text at the
    // card's real width instead of from a general size hint.
    bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
    int heightForWidth(int width) const override {
        return widget() ? widget()->heightForWidth(width) : PageViewport::heightForWidth(width);
    }
};
}  // namespace

ModalDialog::ModalDialog(QWidget* anchor, Options options) : WindowOverlay(anchor), m_options(options) {
    setObjectName(QStringLiteral("ModalDialog"));
    setFocusPolicy(Qt::StrongFocus);
    const AppTheme& theme = appTheme();

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("DialogPanel"));
    const QString border = m_options.border.isValid()
                               ? QStringLiteral("border: 1.5px solid %1;").arg(m_options.border.name())
                               : QStringLiteral("border: none;");
    // The rule names the panel's object, since a bare QFrame rule would also give its background
    // and border to the labels inside, which are frames too.
    m_panel->setStyleSheet(QStringLiteral("QFrame#DialogPanel { background: %1; border-radius: %2px; %3 }")
                               .arg(theme.colors.surface.name())
                               .arg(m_options.radius)
                               .arg(border));
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(24, 22, 24, 16);
    layout->setSpacing(14);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    m_icon = new QLabel(m_panel);
    m_icon->hide();
    m_title = new QLabel(m_panel);
    m_title->setObjectName(QStringLiteral("DialogTitle"));
    m_title->setWordWrap(true);
    m_title->setFont(appFont(19, 700));
    m_title->hide();
    titleRow->addWidget(m_icon);
    titleRow->addWidget(m_title, 1);
    layout->addLayout(titleRow);

    m_bodyHolder = new QWidget;
    m_bodyHolder->setObjectName(QStringLiteral("DialogBody"));
    m_body = new QVBoxLayout(m_bodyHolder);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(10);
    m_bodyViewport = new BodyViewport(m_bodyHolder, m_panel);
    // Only this row stretches, so it takes the spare height, and it is the one to give way when
    // the card is held to the window's height.
    layout->addWidget(m_bodyViewport, 1);

    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(8);
    // The stretch comes first and addButton appends after it, which keeps the buttons together at
    // the trailing end in the order they were added.
    m_buttons->addStretch(1);
    layout->addLayout(m_buttons);

    // Both filters serve eventFilter, which waits for the layout requests that changed content
    // sends to these two widgets.
    m_panel->installEventFilter(this);
    m_bodyHolder->installEventFilter(this);

    // Esc from anywhere inside, also while a field has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // This context fires only while the focus is on the dialog or inside it, which is why open()
    // takes the focus.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { escapePressed(); });
}

ModalDialog* ModalDialog::open(QWidget* anchor, QWidget* content) {
    Options options;
    options.radius = 20;
    auto* dialog = new ModalDialog(anchor, options);
    dialog->m_content = content;
    dialog->body()->addWidget(content);
    dialog->open();
    return dialog;
}

ModalDialog* ModalDialog::of(const QWidget* widget) {
    // The walk starts at the widget itself, so a dialog finds itself, and the nearest one wins if
    // dialogs are nested.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* dialog = qobject_cast<const ModalDialog*>(w)) return const_cast<ModalDialog*>(dialog);
    return nullptr;
}

void ModalDialog::setTitle(const QString& text, const QColor& color, const QPixmap& icon) {
    m_title->setText(text);
    // A hidden label takes no room in the row, so a missing title or icon leaves no gap.
    m_title->setVisible(!text.isEmpty());
    m_title->setStyleSheet(color.isValid() ? QStringLiteral("color: %1;").arg(color.name()) : QString());
    m_icon->setPixmap(icon);
    m_icon->setVisible(!icon.isNull());
    layoutPanel();
}

QPushButton* ModalDialog::addButton(const QString& text, const QColor& fill) {
    auto* button = new QPushButton(literalMnemonic(text), m_panel);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(appFont(14, 700));
    if (fill.isValid()) {
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                                             "10px; padding: 9px 18px; }"
                                             "QPushButton:disabled { background: %2; }")
                                  .arg(fill.name(), fill.lighter(150).name()));
    } else {
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                                             "padding: 9px 14px; }"
                                             "QPushButton:hover { background: %2; border-radius: 10px; }")
                                  .arg(appTheme().colors.primary.name(), appTheme().colors.surfaceContainerHigh.name()));
    }
    m_buttons->addWidget(button);
    return button;
}

void ModalDialog::open() {
    // The card gets its place before the first show; setFocus comes after it, as Esc depends on
    // the focus being in here.
    layoutPanel();
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void ModalDialog::close() {
    // Deletion is deferred, so the dialog can still be called after closing, for instance from a
    // slot on closed(). The flag keeps such a call from emitting the signal again.
    if (m_closed) return;
    m_closed = true;
    hide();
    emit closed();
    // close() may run inside this dialog's own mouse handler or a button's click, where deleting
    // it at once would destroy objects still in use.
    deleteLater();
}

void ModalDialog::escapePressed() {
    if (m_options.dismissible) close();
}

void ModalDialog::layoutPanel() {
    // With the default maximum of 440, a window 1000 wide gives 440, and one 400 wide gives 400 -
    // 48 = 352.
    const int width = std::max(0, std::min(m_options.maxWidth, this->width() - 2 * kOuterMargin));
    QLayout* layout = m_panel->layout();
    const int wanted = layout->hasHeightForWidth() ? layout->heightForWidth(width) : layout->sizeHint().height();
    // The window has the last word, even over the layout's minimum: a card that wants 700 in a
    // window 600 high gets 552 and the body scrolls. In a window under 48 high this turns
    // negative, hence the max in the next line.
    const int height = std::min(std::max(wanted, layout->minimumSize().height()), this->height() - 2 * kOuterMargin);
    m_panel->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, std::max(0, height));
}

bool ModalDialog::eventFilter(QObject* watched, QEvent* event) {
    // The body's content may change after opening (a message line, a longer text): keep the card fitted.
    if (watched == m_bodyHolder && event->type() == QEvent::LayoutRequest) {
        // Makes the panel's layout drop its cached sizes first; otherwise layoutPanel would
        // measure the body as it was before the change.
        m_bodyViewport->updateGeometry();
        layoutPanel();
    }
    if (watched == m_panel && event->type() == QEvent::LayoutRequest) layoutPanel();
    return WindowOverlay::eventFilter(watched, event);
}

void ModalDialog::resizeEvent(QResizeEvent* event) {
    WindowOverlay::resizeEvent(event);
    layoutPanel();
}

void ModalDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 110));
}

void ModalDialog::mousePressEvent(QMouseEvent* event) {
    // Accepted even when the dialog is not dismissible, so that the press does not travel on to
    // the parent widget.
    event->accept();
    // Presses that the card's children ignore arrive here too, so the position is tested against
    // the card. Both are in the dialog's coordinates, as the panel is its direct child.
    if (m_options.dismissible && !m_panel->geometry().contains(event->position().toPoint())) close();
}
