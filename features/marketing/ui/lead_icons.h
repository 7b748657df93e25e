#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

// The lead screens' icons by Material name: their own line icons first, then the shell's set.
void paintLeadIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);
QPixmap leadIconPixmap(const QString& name, int size, const QColor& color);
QIcon leadIcon(const QString& name, int size, const QColor& color);
