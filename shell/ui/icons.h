#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// Line icons drawn for the kit (24-unit grid, round strokes), tinted to any colour:
//   button->setIcon(kitIcon(KitIcon::search, appTheme().colors.onSurfaceVariant));
enum class KitIcon {
    search,
    close,
    minimize,
    maximize,
    restore,
    refresh,
    map,
    city,
    village,
    medical,
    chevronDown,
    back,
    hub,
    menu,
    check,
    info,
    error,
    person,
    image,
};

QPixmap kitPixmap(KitIcon icon, const QColor& color, int size = 24, qreal devicePixelRatio = 2.0);
QIcon kitIcon(KitIcon icon, const QColor& color, int size = 24);
