#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The tenant screens' icons by Material name: the distribution set plus the ones only these screens use.
QPixmap turnkeyPixmap(const QString& name, int size, const QColor& color);
QIcon turnkeyIcon(const QString& name, int size, const QColor& color);
