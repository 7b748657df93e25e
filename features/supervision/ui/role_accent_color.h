#pragma once

#include <QColor>
#include <QString>

// The colour that codes a user's role on the outreach cards (the role is compared in upper case).
QColor roleAccentColor(const QString& role);

// The role badge's text: the server's role_display, but in Arabic the role catalogue's Arabic name when the role
// is one the catalogue knows (a doctor's account counts as a clinic's), so an Arabic card names no role in English.
QString roleBadgeText(const QString& role, const QString& roleDisplay);
