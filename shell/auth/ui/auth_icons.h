#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The line icons of the sign-in, registration and splash pages that the kit does not draw (same 24-unit grid
// and round strokes as the kit's).
enum class AuthIcon {
    lock,
    eye,
    eyeOff,
    fingerprint,
    shield,
    phone,
    headset,
    badge,
    walk,
    storefront,
    adminPanel,
    truck,
    inventory,
    pharmacy,
    flask,
    sensors,
    hospital,
    medicalBag,
    building,
    route,
    groups,
    chat,
    person,
    hub,
    back,
    refresh,
    chevronDown,
};

QPixmap authPixmap(AuthIcon icon, const QColor& color, int size = 24, qreal devicePixelRatio = 2.0);
QIcon authIcon(AuthIcon icon, const QColor& color, int size = 24);
