/*
 * Paints the shell's two navigation bars and reports clicks on their items. Both bars fill
 * themselves through replaceNavButtons(), which throws the old buttons away and builds new ones,
 * so a button keeps its item and selection for life and a new selection means a new row. A click
 * leaves as an index through the bar's itemSelected. The two button kinds share the selection
 * animation of NavItemButton and differ in how they paint its progress.
 */
#include "shell/home/nav_bars.h"

#include "shell/ui/style_color.h"
#include "core/theme/text_styles.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/literal_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

namespace {

const QColor kDarkBar(0x00, 0x15, 0x33);

// Replaces a bar's buttons with one per item, in order, each with its share of the row; a click reports the
// item's index through the bar's itemSelected.
template <class Bar, class Button>
void replaceNavButtons(Bar* bar, std::vector<Button*>& buttons, QBoxLayout* layout, QWidget* parent,
                       const std::vector<NavItem>& items, int selectedIndex, const ColorScheme& colors, int stretch) {
    for (auto* button : buttons) {
        // Hidden at once, so that old and new buttons do not show together. deleteLater() keeps a
        // button alive until control is back in the event loop, which matters if the replacement
        // starts inside its own click.
        button->hide();
        layout->removeWidget(button);
        button->deleteLater();
    }
    buttons.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* button = new Button(items[i], static_cast<int>(i) == selectedIndex, colors, parent);
        // Inserted by index, not appended: the top bar's row ends in a stretch, and three items at
        // 0, 1 and 2 push it to 3.
        layout->insertWidget(static_cast<int>(i), button, stretch);
        QObject::connect(button, &QAbstractButton::clicked, bar, [bar, i] { emit bar->itemSelected(static_cast<int>(i)); });
        buttons.push_back(button);
    }
}

}  // namespace

NavItemButton::NavItemButton(const NavItem& item, bool selected, const ColorScheme& colors, int fontSize,
                             int fontWeight, QWidget* parent)
    : QAbstractButton(parent), m_item(item), m_selected(selected), m_colors(colors) {
    setText(literalMnemonic(item.label));
    setCursor(Qt::PointingHandCursor);
    setFont(appFont(fontSize, fontWeight));
    setAccessibleName(item.label);
    if (selected) {
        // An unselected button gets no animation: selectionAnimation() is null and
        // selectionProgress() answers 0 there.
        m_progress = 0.0;
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(kSelectMs);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_progress = value.toReal();
            update();
        });
        // Starts on construction, so each setItems() plays it again, even when the selection is
        // the same.
        m_animation->start();
    }
}

NavChip::NavChip(const NavItem& item, bool selected, const ColorScheme& colors, QWidget* parent)
    : NavItemButton(item, selected, colors, 13, selected ? 700 : 600, parent) {
    setObjectName(QStringLiteral("NavChip"));
}

QSize NavChip::sizeHint() const {
    const QFontMetrics metrics(font());
    // Margin, icon, gap, label, margin: a label 60 px wide makes 114 px. paintEvent() places its
    // parts by the same numbers, so change them together.
    return {14 + 18 + 8 + metrics.horizontalAdvance(text()) + 14, 40};
}

void NavChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(m_colors.primaryContainer, selectionProgress()));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    } else if (underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(m_colors.onSurfaceVariant, 0.06));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    const QColor color = m_selected ? m_colors.primary : m_colors.onSurfaceVariant;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // At 114 px wide, the icon starts at 14 and the text at 40 left to right; mirrored, the text
    // runs from 14 to 74 and the icon starts at 82.
    const int iconX = rtl ? width() - 14 - 18 : 14;
    paintShellIcon(p, QRectF(iconX, (height() - 18) / 2.0, 18, 18), m_item.icon, color);
    p.setPen(color);
    p.setFont(font());
    const QRect textBox = rtl ? QRect(14, 0, width() - 14 - 18 - 8 - 14, height())
                              : QRect(14 + 18 + 8, 0, width() - 14 - 18 - 8 - 14, height());
    // The side is already chosen by rtl; AlignAbsolute keeps Qt from mirroring it again.
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
}

ShellTopBar::ShellTopBar(const ColorScheme& colors, bool light, QWidget* parent)
    : QWidget(parent), m_colors(colors), m_light(light) {
    setObjectName(QStringLiteral("ShellTopBar"));
    // Here height is the class's own constant, which hides QWidget::height().
    setFixedHeight(height);
    auto* layout = new QHBoxLayout(this);
    // The bottom pixel stays free for the line paintEvent() draws.
    layout->setContentsMargins(24, 0, 24, 1);
    layout->setSpacing(0);

    auto* mark = new QLabel(this);
    mark->setPixmap(shellIconPixmap(QStringLiteral("hub"), 26, kBrandBlue));
    mark->setFixedSize(26, 26);
    layout->addWidget(mark);
    layout->addSpacing(10);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("ShellTopBarTitle"));
    m_title->setFont(appFont(16, 700));
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, light ? colors.onSurface : QColor(Qt::white));
    m_title->setPalette(titlePalette);
    layout->addWidget(m_title);
    layout->addSpacing(32);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // Lets the background painted by paintEvent() show behind the chips.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_row = new QWidget;
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(4);
    // Takes the room the chips leave, which keeps them together at the start of the row.
    m_rowLayout->addStretch(1);
    // The scroll area takes ownership of m_row, which was created without a parent.
    scroll->setWidget(m_row);
    layout->addWidget(scroll, 1);
}

void ShellTopBar::setTitle(const QString& title) { m_title->setText(title); }

void ShellTopBar::setItems(const std::vector<NavItem>& items, int selectedIndex) {
    replaceNavButtons(this, m_chips, m_rowLayout, m_row, items, selectedIndex, m_colors, 0);
}

void ShellTopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_light ? m_colors.surface : kDarkBar);
    p.fillRect(QRect(0, height - 1, width(), 1), withOpacity(m_colors.outlineVariant, 0.5));
}

NavStripButton::NavStripButton(const NavItem& item, bool selected, const ColorScheme& colors, QWidget* parent)
    : NavItemButton(item, selected, colors, 10, selected ? 700 : 500, parent) {
    setObjectName(QStringLiteral("NavStripButton"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NavStripButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pill grows from 36 to 52 px, 44 at half progress, about a fixed centre. It is worked out
    // for an unselected button too, since the icon is placed by it.
    const qreal pillWidth = 36 + 16 * selectionProgress();
    const QRectF pill((width() - pillWidth) / 2.0, 6, pillWidth, 30);
    if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(m_colors.primaryContainer, selectionProgress()));
        p.drawRoundedRect(pill, 15, 15);
    }
    paintShellIcon(p, QRectF(pill.center().x() - 9, pill.center().y() - 9, 18, 18), m_item.icon,
                   m_selected ? m_colors.onPrimaryContainer : m_colors.onSurfaceVariant);
    p.setFont(font());
    p.setPen(m_selected ? m_colors.primary : m_colors.onSurfaceVariant);
    // The pill ends at 6 + 30 = 36, so the label starts at 38.
    const QRect labelBox(2, int(pill.bottom()) + 2, width() - 4, QFontMetrics(font()).height());
    p.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop,
               QFontMetrics(font()).elidedText(text(), Qt::ElideRight, labelBox.width()));
}

NavItemStrip::NavItemStrip(const ColorScheme& colors, bool light, QWidget* parent)
    : QWidget(parent), m_colors(colors), m_light(light) {
    setObjectName(QStringLiteral("NavItemStrip"));
    setFixedHeight(height);
    m_layout = new QHBoxLayout(this);
    // The top pixel stays free for the dividing line.
    m_layout->setContentsMargins(0, 1, 0, 0);
    m_layout->setSpacing(0);
}

void NavItemStrip::setItems(const std::vector<NavItem>& items, int selectedIndex) {
    // Stretch 1 gives each column the same share, unlike the chips' 0, which leaves them at their
    // size hint.
    replaceNavButtons(this, m_buttons, m_layout, this, items, selectedIndex, m_colors, 1);
}

void NavItemStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_light ? m_colors.surface : m_colors.surfaceContainerHigh);
    p.fillRect(QRect(0, 0, width(), 1), m_colors.outlineVariant);
}
