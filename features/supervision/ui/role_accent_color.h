#pragma once

#include <QColor>
#include <QString>

// The colour that codes a user's role on the outreach cards (the role is compared in upper case).
QColor roleAccentColor(const QString& role);
