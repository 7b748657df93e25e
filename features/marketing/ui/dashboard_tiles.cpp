/*
 * Provides the faces of two kinds of dashboard tile, made of an icon and elided labels. The
 * constructors lay out the parts and read the theme's colours once; the texts stay empty until
 * setLabel or setContent is called. The figure tile also remembers its icon name and its
 * unmodified value, so it can skip redundant icon work and report the value exactly as it was
 * given.
 */
#include "features/marketing/ui/dashboard_tiles.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/home/shell_icon.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/style_color.h"

#include <QLabel>
#include <QVBoxLayout>

SectorTileView::SectorTileView(const QString& iconName, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SectorTile"));
    const ColorScheme& colors = appTheme().colors;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    // Together with the equal stretch at the end, this keeps the icon and label centred vertically
    // whatever the tile's height.
    layout->addStretch(1);
    m_icon = new QLabel(this);
    // The radius of 22 in the style below is half of this side, which makes the background a
    // circle; changing one means changing the other. The 24 px icon leaves 10 px around it.
    m_icon->setFixedSize(44, 44);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setPixmap(shellIconPixmap(iconName, 24, colors.primary));
    m_icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 22px;")
                              .arg(styleSheetRgba(withOpacity(colors.primary, 0.1))));
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_label = new ElidedLabel(1, this);
    m_label->setObjectName(QStringLiteral("SectorLabel"));
    m_label->setFont(appFont(13, 700));
    m_label->setColor(colors.onSurface);
    m_label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_label);
    layout->addStretch(1);
}

void SectorTileView::setLabel(const QString& label) { m_label->setText(label); }
QString SectorTileView::label() const { return m_label->text(); }

FigureTileView::FigureTileView(const QString& iconName, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FigureTile"));
    const ColorScheme& colors = appTheme().colors;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(4);
    m_icon = new QLabel(this);
    layout->addWidget(m_icon);
    // The only stretch, so the icon stays at the top while the value and label are pushed to the
    // bottom.
    layout->addStretch(1);
    m_value = new ElidedLabel(1, this);
    m_value->setObjectName(QStringLiteral("FigureValue"));
    m_value->setFont(appFont(26, 900));
    m_value->setColor(colors.onSurface);
    layout->addWidget(m_value);
    m_label = new ElidedLabel(2, this);
    m_label->setObjectName(QStringLiteral("FigureLabel"));
    m_label->setFont(appFont(12, 600));
    m_label->setColor(colors.onSurfaceVariant);
    layout->addWidget(m_label);
    // Called once m_icon exists. The remembered name is still empty, so a non-empty name is drawn.
    setIconName(iconName);
}

void FigureTileView::setIconName(const QString& iconName) {
    // Setting the same name again costs nothing, so callers may do it on each refresh.
    if (iconName == m_iconName) return;
    m_iconName = iconName;
    m_icon->setPixmap(shellIconPixmap(iconName, 26, appTheme().colors.primary));
}

void FigureTileView::setContent(const QString& value, const QString& label) {
    // Kept apart from the label's text, which goes through ltr and may no longer equal the input;
    // value() returns this copy.
    m_rawValue = value;
    // "62 / 100" keeps its order on an Arabic page.
    m_value->setText(ltr(value));
    m_label->setText(label);
}

QString FigureTileView::value() const { return m_rawValue; }
QString FigureTileView::label() const { return m_label->text(); }
