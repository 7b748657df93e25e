#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;

// What the tenant screens share of their look.
namespace turnkey_look {

// The accent of everything about a hospital tenant; a clinic's is the app's success green.
inline const QColor kHospitalBlue{0x3B, 0x82, 0xF6};

// The tenant domain setting, the suffix after a subdomain (it begins with a dot).
QString tenantDomain();
// A full-width filled button with an icon and white bold text.
QPushButton* filledButton(const QString& objectName, const QString& icon, const QColor& fill, int height);
// A small rounded tag of bold text in a tint of its colour.
QLabel* tag(const QString& objectName, const QColor& color);
void setTagText(QLabel* tag, const QString& text, const QColor& color);

}  // namespace turnkey_look
