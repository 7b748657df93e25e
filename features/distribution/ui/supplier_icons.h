#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The supplier and catalog screens' icons by Material name: the distribution set plus the ones only these
// screens use (cart, inventory, steppers).
QPixmap supplierPixmap(const QString& name, int size, const QColor& color);
QIcon supplierIcon(const QString& name, int size, const QColor& color);
