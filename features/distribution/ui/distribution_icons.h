#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

// The distribution screens' icons by Material name: the shell's set plus the ones only these screens use.
void paintDistributionIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);
QPixmap distributionPixmap(const QString& name, int size, const QColor& color);
QIcon distributionIcon(const QString& name, int size, const QColor& color);
