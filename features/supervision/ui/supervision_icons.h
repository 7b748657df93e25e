#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The few line icons of the supervisors' screens that the shell's and the leads' sets lack, by Material name:
// "send", "satellite_alt" and "comment". An unknown name falls back to the shell's set.
QPixmap supervisionIconPixmap(const QString& name, int size, const QColor& color);
QIcon supervisionIcon(const QString& name, int size, const QColor& color);
