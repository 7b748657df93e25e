#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

// The shell's icons by Material name. Most are symbol glyphs; the person, bell and lock shapes are drawn, as no
// font on every machine carries them.
void paintShellIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);
QPixmap shellIconPixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio = 2.0);
QIcon shellIcon(const QString& name, int size, const QColor& color);
