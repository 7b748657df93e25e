/*
 * Builds the widgets and picks the colours and icon names that the distribution screens share. The
 * widget builders return new objects, most without a parent, so the caller owns them until it puts
 * them into a layout or a parent widget. Theme colours are read once, while a widget is built, and
 * written into its style sheet as fixed values. The two lookups at the middle are pure functions
 * of their text and fall back to a default for a value they don't know.
 */
#include "features/distribution/ui/dashboard_look.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/distribution_icons.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace dashboard_look {

// The object name is both the widget's name and the selector of its style sheet. The selector
// keeps the gradient off frames nested in the card, while labels inside it turn white.
QFrame* headerCard(const QString& objectName) {
    auto* card = new QFrame;
    card->setObjectName(objectName);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0A254A, "
                                       "stop:1 #123A6B); border-radius: 18px; } QFrame#%1 QLabel { color: white; }")
                            .arg(objectName));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(10);
    return card;
}

QPushButton* filledButton(const QString& objectName, const QString& icon, const QColor& fill) {
    // An invalid colour, which is what the default argument gives, selects the theme's primary.
    const QColor color = fill.isValid() ? fill : appTheme().colors.primary;
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(appFont(14, 700));
    if (!icon.isEmpty()) button->setIcon(distributionIcon(icon, 18, Qt::white));
    button->setMinimumHeight(42);
    // The hover and disabled shades are derived from the fill, so one colour sets the whole
    // button. With kGreen the brightness of 175 rises by 12% to about 196 on hover. name() drops
    // the alpha, so a translucent fill comes out opaque.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px; "
                                         "padding: 8px 16px; } QPushButton:hover { background: %2; }"
                                         "QPushButton:disabled { background: %3; }")
                              .arg(color.name(), color.lighter(112).name(), color.lighter(150).name()));
    return button;
}

QLabel* label(const QString& objectName, int pixelSize, int weight, const QColor& color) {
    auto* l = new QLabel;
    l->setObjectName(objectName);
    l->setFont(appFont(pixelSize, weight));
    // Without a valid colour the label gets no style sheet and takes what surrounds it, such as
    // the white of a header card. With one, the label's own sheet wins over the card's.
    if (color.isValid()) l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return l;
}

QColor payoutStatusColor(const QString& status) {
    // Lower casing is the sole clean-up: the text isn't trimmed, so "Approved" matches but
    // "approved " with a trailing space ends up orange, as does an empty status.
    const QString s = status.toLower();
    if (s == QLatin1String("approved")) return kGreenAccent;
    if (s == QLatin1String("rejected")) return kRedAccent;
    return kOrange;
}

QString partnerTypeIcon(const QString& partnerType) {
    const QString t = partnerType.toLower();
    if (t == QLatin1String("pharmacy")) return QStringLiteral("local_pharmacy");
    if (t == QLatin1String("laboratory")) return QStringLiteral("science");
    if (t == QLatin1String("radiology")) return QStringLiteral("sensors");
    if (t == QLatin1String("hospital")) return QStringLiteral("local_hospital");
    if (t == QLatin1String("insurance")) return QStringLiteral("shield");
    if (t == QLatin1String("aggregator")) return QStringLiteral("smartphone");
    // An unknown or empty type gets the truck. The names are meant for distributionIcon, which has
    // shield and smartphone in its own table and passes the others on to the shell's set.
    return QStringLiteral("local_shipping");
}

QVBoxLayout* addScrollingList(QVBoxLayout* outer, QWidget* empty) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the viewport, so with the horizontal bar off its wrapping
    // texts break at the visible edge.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, kFloatingRoom);
    list->addWidget(empty);
    // The list starts with two items, the empty widget at 0 and this stretch at 1. A card has to
    // be inserted at count() - 1, first at 1 and then at 2; appended after the stretch it would
    // sink to the bottom.
    list->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    return list;
}

QLabel* emptyText(const QString& objectName) {
    auto* l = new QLabel;
    l->setObjectName(objectName);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setContentsMargins(0, 32, 0, 32);
    l->setFont(appFont(14, 600));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.onSurfaceVariant.name()));
    return l;
}

QTabBar* iconTabBar(QWidget* parent, const QString& objectName, std::initializer_list<const char*> icons) {
    auto* tabs = new QTabBar(parent);
    tabs->setObjectName(objectName);
    tabs->setUsesScrollButtons(true);
    tabs->setDrawBase(false);
    const QColor accent = appTheme().colors.primary;
    // The tabs start without text, and the owner sets it by index in the order of the icons given
    // here. The icons are painted in the accent colour, so they don't change with the selection.
    for (const char* icon : icons) tabs->addTab(distributionIcon(QString::fromLatin1(icon), 18, accent), QString());
    // The transparent 3 px border takes the same room as the selected tab's line, so selecting a
    // tab doesn't shift its content.
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 10px 14px; font-weight: 700; border: none; "
                                       "border-bottom: 3px solid transparent; }"
                                       "QTabBar::tab:selected { border-bottom: 3px solid %1; color: %1; }")
                            .arg(accent.name()));
    return tabs;
}

}  // namespace dashboard_look
