#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The line icons of the field-work screens (visit report, smart route, car inventory), by name:
// "notes", "photo", "signature", "satellite", "bolt", "navigation", "medication", "cart", "check_circle".
QPixmap fieldIconPixmap(const QString& name, int size, const QColor& color);
QIcon fieldIcon(const QString& name, int size, const QColor& color);
