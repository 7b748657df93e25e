/*
 * Provides the floating quick actions button and the panel it opens. A click reads the current
 * role, builds a CommandCenterPanel and hands it to a bottom sheet; the panel makes one button per
 * tile, and a click on a tile closes the sheet and runs the tile's action. The panel places its
 * children by hand, so its size hint and its layout have to use the same constants and column
 * count. The button watches its window's width and shrinks to an icon when the window is narrow.
 */
#include "shell/home/quick_actions_button.h"

#include "shell/ui/style_color.h"
#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/auth/auth_controller.h"
#include "shell/home/shell_icon.h"
#include "shell/home/shell_sheets.h"
#include "shell/router/app_router.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/card.h"
#include "shell/ui/page.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/soft_shadow.h"
#include "shell/ui/window_overlay.h"
#include "shell/ui/literal_text.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace {

constexpr int kSideQuickActionsButton = 24;
constexpr int kTop = 20;
constexpr int kBottom = 24;
constexpr int kGap = 12;
// Width divided by height: a tile 170 pixels wide is 77 high after truncation.
constexpr double kTileRatio = 2.2;
// Handle (5), 20, heading (32), 24.
constexpr int kHeaderHeight = 5 + 20 + 32 + 24;

}  // namespace

// Qt reads an ampersand in a button's text as a shortcut marker, which is why the label passes
// through literalMnemonic on its way to QPushButton. The painting and the accessible name use the
// plain label.
QuickActionTileButton::QuickActionTileButton(const QuickActionTile& tile, QWidget* parent)
    : QPushButton(literalMnemonic(tile.label), parent), m_tile(tile) {
    setObjectName(QStringLiteral("QuickActionTile"));
    setCursor(Qt::PointingHandCursor);
    setFont(appFont(12, 700));
    setAccessibleName(tile.label);
}

// Replaces QPushButton's own painting entirely, so background, outline, icon and text are all
// drawn here.
void QuickActionTileButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = m_tile.color;
    p.setPen(QPen(withOpacity(c, 0.3), 1));
    p.setBrush(withOpacity(c, underMouse() ? 0.16 : 0.10));
    // The half-pixel inset keeps the one-pixel outline inside the widget and sharp on its straight
    // sides.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF icon(rtl ? width() - 10 - 20 : 10, (height() - 20) / 2.0, 20, 20);
    paintShellIcon(p, icon, m_tile.icon, c);
    p.setPen(c);
    p.setFont(font());
    // Leaves 8 pixels beside the icon and 10 at the far edge. In a tile 170 wide the text gets 122
    // pixels in both directions: from x 38 left to right, from x 10 right to left.
    const QRect textBox = rtl ? QRect(10, 0, int(icon.left()) - 8 - 10, height())
                              : QRect(int(icon.right()) + 8, 0, width() - int(icon.right()) - 8 - 10, height());
    // At most two lines: a longer label is cut with an ellipsis.
    const QFontMetrics metrics(font());
    QString text = m_tile.label;
    if (metrics.boundingRect(textBox, Qt::TextWordWrap, text).height() > metrics.lineSpacing() * 2)
        text = metrics.elidedText(text, Qt::ElideRight, textBox.width() * 2 - metrics.averageCharWidth() * 2);
    // The side is already chosen from the layout direction; AlignAbsolute stops Qt from mirroring
    // it a second time.
    p.drawText(textBox, Qt::AlignVCenter | Qt::TextWordWrap | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), text);
}

// Role and language are fixed here: the heading and tiles are built once and do not follow a later
// change.
CommandCenterPanel::CommandCenterPanel(QString role, ColorScheme colors, bool arabic, AppRouter* router,
                                       QWidget* parent)
    : QWidget(parent), m_role(role.toUpper()), m_colors(std::move(colors)), m_arabic(arabic), m_router(router) {
    setObjectName(QStringLiteral("CommandCenterPanel"));
    m_bolt = new QLabel(this);
    m_bolt->setPixmap(shellIconPixmap(QStringLiteral("bolt"), 28, kBrandBlue));
    m_bolt->setFixedSize(28, 28);
    m_heading = new QLabel(arabic ? QStringLiteral("مركز العمليات") : QStringLiteral("Command Center"), this);
    m_heading->setObjectName(QStringLiteral("CommandCenterHeading"));
    m_heading->setFont(appFont(18, 900));
    m_heading->setStyleSheet(QStringLiteral("color: #0088FE;"));
    for (const auto& tile : quickActionTilesForRole(m_role, arabic)) {
        auto* button = new QuickActionTileButton(tile, this);
        // The tile is captured by value, because the list it comes from is gone once the loop
        // ends.
        connect(button, &QPushButton::clicked, this, [this, tile] { run(tile); });
        m_tiles.push_back(button);
    }
}

QString CommandCenterPanel::headingText() const { return m_heading->text(); }

// While the panel has no parent, window() is the panel itself, so its own width counts until it is
// put into a sheet.
int CommandCenterPanel::referenceWidth() const {
    // The window's width decides the columns, as the screen's would on a phone.
    if (const QWidget* host = window()) return host->width();
    return width();
}

int CommandCenterPanel::columns() const { return quickActionColumns(referenceWidth()); }

// The card is centred and no wider than kMaxWidth; on a wider panel the strips beside it stay
// unpainted.
QRect CommandCenterPanel::cardRect() const {
    const int w = std::min(width(), kMaxWidth);
    return QRect((width() - w) / 2, 0, w, height());
}

// Goes by the parent's width, since the panel may not have its final size yet. With a card 400
// wide, 2 columns and 6 tiles, a tile is (400 - 48 - 12) / 2 = 170 wide and 77 high, and the
// height is 20 + 81 + 3 * 77 + 2 * 12 + 24 = 380.
QSize CommandCenterPanel::sizeHint() const {
    const int w = std::min(parentWidget() ? parentWidget()->width() : kMaxWidth, kMaxWidth);
    const int cols = columns();
    // Rounds up, so 5 tiles in 2 columns take 3 rows. No tiles give 0 rows, which is why the gap
    // count below is held at 0.
    const int rows = (static_cast<int>(m_tiles.size()) + cols - 1) / cols;
    const double tileWidth = (w - 2 * kSideQuickActionsButton - (cols - 1) * kGap) / double(cols);
    const int tileHeight = static_cast<int>(tileWidth / kTileRatio);
    return {w, kTop + kHeaderHeight + rows * tileHeight + std::max(0, rows - 1) * kGap + kBottom};
}

void CommandCenterPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTiles();
}

void CommandCenterPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) layoutTiles();
}

// Must agree with sizeHint on margins, gaps and tile height, or the last row would not fit the
// height asked for. It runs again on a resize and on a change of direction.
void CommandCenterPanel::layoutTiles() {
    const QRect card = cardRect();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int headingTop = card.top() + kTop + 5 + 20;
    const QSize headingSize = m_heading->sizeHint();
    // Icon, gap and text are centred as one block; the 36 used below is the same 28 + 8.
    const int headingWidth = 28 + 8 + headingSize.width();
    const int headingLeft = card.left() + (card.width() - headingWidth) / 2;
    m_bolt->move(rtl ? headingLeft + headingWidth - 28 : headingLeft, headingTop + 2);
    m_heading->setGeometry(rtl ? headingLeft : headingLeft + 36, headingTop, headingSize.width(), 32);

    const int cols = columns();
    const double tileWidth = (card.width() - 2 * kSideQuickActionsButton - (cols - 1) * kGap) / double(cols);
    const int tileHeight = static_cast<int>(tileWidth / kTileRatio);
    const int gridTop = card.top() + kTop + kHeaderHeight;
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        const int row = static_cast<int>(i) / cols;
        int col = static_cast<int>(i) % cols;
        // Mirrors the column within its row: with 4 columns the first tile goes to column 3, at
        // the right.
        if (rtl) col = cols - 1 - col;
        // Truncated after multiplying, so the fractions of a tile's width don't add up across the
        // columns.
        const int x = card.left() + kSideQuickActionsButton + static_cast<int>(col * (tileWidth + kGap));
        m_tiles[i]->setGeometry(x, gridTop + row * (tileHeight + kGap), static_cast<int>(tileWidth), tileHeight);
    }
}

void CommandCenterPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    QPainterPath shape;
    // The shape runs 28 pixels past the bottom edge, where the widget clips it, so just the top
    // corners look round.
    shape.addRoundedRect(card.adjusted(0, 0, 0, 28), 28, 28);
    // Strokes from 2 to 10 pixels wide overlap into a soft shadow, darkest at the edge. The
    // surface is filled afterwards and covers their inner halves, so the order matters.
    for (int i = 1; i <= 5; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 8), i * 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(m_colors.surface);
    p.drawPath(shape);
    p.setBrush(m_colors.outlineVariant);
    p.drawRoundedRect(QRectF(card.center().x() - 20, card.top() + kTop, 40, 5), 2.5, 2.5);
}

void CommandCenterPanel::run(const QuickActionTile& tile) {
    // The host and the router are fetched before the sheet closes, while the panel still has its
    // place in the window.
    QWidget* anchor = WindowOverlay::hostOf(this);
    QPointer<AppRouter> router = m_router;
    // Closed first, so that the page, sheet or snack bar the tile brings up does not meet this
    // sheet still open.
    if (auto* sheet = BottomSheet::of(this)) sheet->close();
    switch (tile.action) {
        case QuickActionTile::Action::PushRoute:
            if (router) router->push(tile.route);
            break;
        case QuickActionTile::Action::OpenQuickAddLead:
            openQuickAddLeadSheet(anchor);
            break;
        case QuickActionTile::Action::OpenDispatchDirective:
            openDispatchDirectiveSheet(anchor);
            break;
        case QuickActionTile::Action::ShowPayoutHint:
            SnackBar::show(anchor, payoutHintText(m_arabic), SnackBar::Kind::primary);
            break;
    }
}

QuickActionsButton::QuickActionsButton(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("QuickActionsButton"));
    setCursor(Qt::PointingHandCursor);
    setIcon(shellIcon(QStringLiteral("bolt"), 20, QColor(0xFF, 0xFF, 0x00)));
    setIconSize(QSize(20, 20));
    QFont font = appFont(14, 700);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    setFont(font);
    setFixedHeight(56);
    SoftShadow::under(this, {16, 14, {0, 4}, QColor(0, 0, 0, 70)});
    connect(this, &QPushButton::clicked, this, &QuickActionsButton::openCommandCenter);
    bindRetranslate(this, [this] { showLabel(); });
    showLabel();
}

// Sets everything that depends on language or on compact mode, so both changes come through here.
// In compact mode the label moves to the tooltip; the accessible name keeps it in both modes.
void QuickActionsButton::showLabel() {
    const QString label = tr2("Quick Actions", "إجراء سريع");
    setText(m_compact ? QString() : label);
    setToolTip(m_compact ? label : QString());
    setAccessibleName(label);
    setStyleSheet(QStringLiteral("QPushButton { background: #0088FE; color: white; border: none; border-radius: 16px;"
                                 " padding: %1; min-height: 56px; }"
                                 "QPushButton:hover { background: #1A94FE; }"
                                 "QPushButton:pressed { background: #0077E0; }")
                      .arg(m_compact ? QStringLiteral("0") : QStringLiteral("0 20px 0 16px")));
    if (m_compact) {
        setFixedWidth(56);
    } else {
        // setFixedWidth had set both the minimum and the maximum to 56, so both have to be
        // released before the label can widen the button.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

bool QuickActionsButton::event(QEvent* event) {
    // These are the moments at which the button can find itself in another window.
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) watchWindow();
    return QPushButton::event(event);
}

bool QuickActionsButton::eventFilter(QObject* watched, QEvent* event) {
    // Ahead of the window's own layout, so the pages that place the button place it at its new size.
    if (watched == m_window && event->type() == QEvent::Resize) fitToWindow();
    return QPushButton::eventFilter(watched, event);
}

// A button without a parent is its own window; that counts as no window, and the button then keeps
// its full label. The filter is taken off the old window first, so one window at a time is
// watched.
void QuickActionsButton::watchWindow() {
    QWidget* host = window();
    if (host == this) host = nullptr;
    if (host != m_window) {
        if (m_window) m_window->removeEventFilter(this);
        m_window = host;
        if (host) host->installEventFilter(this);
    }
    fitToWindow();
}

void QuickActionsButton::fitToWindow() {
    const bool compact = m_window && m_window->width() < kCompactBelow;
    // Most resizes don't cross the limit, and this spares them the new style sheet and geometry.
    if (compact == m_compact) return;
    m_compact = compact;
    showLabel();
    // Kept in its corner: the end edge and the foot stay where they were.
    const QSize size = sizeHint().expandedTo(minimumSize()).boundedTo(maximumSize());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect was = geometry();
    // QRect's right() and bottom() are the last pixel inside, hence the + 1. Left to right, a
    // button at x 200 and 150 wide has right() 349; shrunk to 56 it moves to x 294 and still ends
    // at 349. Right to left, the end edge is the left one, so x stays.
    setGeometry(rtl ? was.left() : was.right() + 1 - size.width(), was.bottom() + 1 - size.height(), size.width(),
                size.height());
}

void QuickActionsButton::openCommandCenter() {
    // The role of this moment: a later change of role does not change an open sheet.
    const QString role = authEntry()->state().role.toUpper();
    // Colours and language are likewise handed over as they are now. The panel starts without a
    // parent and is passed to the sheet below.
    auto* panel = new CommandCenterPanel(role, appTheme().colors, isArabic(), AppRouter::of(this));
    m_panel = panel;
    BottomSheet::Options options;
    options.fullHeight = true;
    // The panel paints its own rounded card, and a background behind it would show at the corners
    // and sides.
    options.transparent = true;
    BottomSheet::open(this, panel, options);
}
