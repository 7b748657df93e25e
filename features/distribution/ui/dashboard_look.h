#pragma once

#include <QColor>
#include <QString>

#include <initializer_list>

class QFrame;
class QLabel;
class QVBoxLayout;
class QPushButton;
class QTabBar;
class QWidget;

// The look the distribution screens share: their dark header cards, their buttons and the status colours.
namespace dashboard_look {

inline const QColor kBlue{0x21, 0x96, 0xF3};
inline const QColor kGreen{0x4C, 0xAF, 0x50};
inline const QColor kOrange{0xFF, 0x98, 0x00};
inline const QColor kGreenAccent{0x69, 0xF0, 0xAE};
inline const QColor kRedAccent{0xFF, 0x52, 0x52};
inline const QColor kCyanAccent{0x18, 0xFF, 0xFF};
inline const QColor kNavy{0x0A, 0x25, 0x4A};
inline const QColor kDeepNavy{0x07, 0x1B, 0x36};

// Room below the end of a tab's content, so the floating quick actions of the home never cover its last card.
inline constexpr int kFloatingRoom = 88;

// A rounded dark card with a vertical layout of 16 px padding.
QFrame* headerCard(const QString& objectName);
// A filled button in the app's primary colour (or the given one).
QPushButton* filledButton(const QString& objectName, const QString& icon, const QColor& fill = {});
QLabel* label(const QString& objectName, int pixelSize, int weight, const QColor& color = {});
// "approved" green accent, "rejected" red accent, anything else orange (compared in lower case).
QColor payoutStatusColor(const QString& status);
// The Material icon of a partner type, compared in lower case.
QString partnerTypeIcon(const QString& partnerType);
// A centred grey text for an empty list.
QLabel* emptyText(const QString& objectName);
// A vertical scroll area filling the rest of outer, holding empty above a stretch; cards go into the layout it
// gives back, before the stretch.
QVBoxLayout* addScrollingList(QVBoxLayout* outer, QWidget* empty);
// The command boards' tab strip: one tab per icon, in the primary colour, the selected tab underlined in it;
// scroll buttons, no base line. Whether the tabs share the width is the board's choice.
QTabBar* iconTabBar(QWidget* parent, const QString& objectName, std::initializer_list<const char*> icons);

}  // namespace dashboard_look
