#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The partner dashboards' icons by Material name: the distribution and shell sets plus the ones only these
// screens use.
QPixmap partnerPixmap(const QString& name, int size, const QColor& color);
QIcon partnerIcon(const QString& name, int size, const QColor& color);
