#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

// The shell's icons by Material name: line icons on the kit's grid; the person, bell and lock are filled shapes.
// An unknown name draws a dot.
void paintShellIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);
QPixmap shellIconPixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio = 2.0);
QIcon shellIcon(const QString& name, int size, const QColor& color);
