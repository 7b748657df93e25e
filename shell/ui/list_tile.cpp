/*
 * Builds a flat push button out of a layout of its own: an icon and two text labels, while the
 * button's own text stays empty. setTexts fills the labels and the accessible name together, so
 * what is shown and what is read out agree. The size hints come from that layout, and a change of
 * layout direction runs the text alignment again.
 */
#include "shell/ui/list_tile.h"

#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Plain text format shows markup in a title as typed. The label lets mouse events through, so a
// press or hover on the words reaches the button beneath.
QLabel* tileLabel(int size, int weight, const QColor& color) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(appFont(size, weight));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return label;
}

}  // namespace

ListTile::ListTile(const QIcon& icon, QWidget* parent) : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(64);
    setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; border-radius: 10px; }"
                       "QPushButton:hover, QPushButton:focus { background: %1; }")
            .arg(appTheme().colors.surfaceContainerLow.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(16);
    auto* iconLabel = new QLabel;
    iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconLabel->setPixmap(icon.pixmap(28, 28));
    iconLabel->setFixedSize(28, 28);
    row->addWidget(iconLabel);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = tileLabel(15, 700, appTheme().colors.onSurface);
    m_subtitle = tileLabel(12, 400, appTheme().colors.onSurfaceVariant);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    alignTexts();
}

void ListTile::setTexts(const QString& title, const QString& subtitle) {
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    // The button has no text to be announced by, so the name is set here; an empty subtitle adds
    // no trailing line break.
    setAccessibleName(subtitle.isEmpty() ? title : title + QLatin1Char('\n') + subtitle);
}

QString ListTile::title() const { return m_title->text(); }
QString ListTile::subtitle() const { return m_subtitle->text(); }

// The minimum height is a floor only: a layout 44 high still gives 64, while the zero width leaves
// the layout's width as it is.
QSize ListTile::sizeHint() const { return layout()->sizeHint().expandedTo(QSize(0, minimumHeight())); }
QSize ListTile::minimumSizeHint() const { return layout()->minimumSize().expandedTo(QSize(0, minimumHeight())); }

void ListTile::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) alignTexts();
}

void ListTile::alignTexts() {
    // AlignAbsolute stops Qt from mirroring left and right again, so the side picked here is final
    // and must be picked anew when the direction changes.
    const Qt::Alignment leading =
        Qt::AlignAbsolute | Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    m_title->setAlignment(leading);
    m_subtitle->setAlignment(leading);
}
