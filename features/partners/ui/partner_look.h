#pragma once

#include "shell/ui/material_colors.h"

#include <QColor>

// The colours of one partner dashboard: its header gradient, and the accent of its shadow, titles and chips.
struct PartnerLook {
    QColor gradientStart;
    QColor gradientEnd;
    QColor accent;

    static PartnerLook from(const QColor& accent) { return {accent.darker(170), accent.darker(115), accent}; }
};

namespace partner_look {
inline PartnerLook hospital() { return PartnerLook::from(material::indigo); }
inline PartnerLook aggregator() { return PartnerLook::from(material::purple); }
inline PartnerLook doctor() { return PartnerLook::from(material::teal); }
inline PartnerLook laboratory() { return PartnerLook::from(material::blue); }
inline PartnerLook pharmacy() { return PartnerLook::from(material::green); }
inline PartnerLook radiology() { return PartnerLook::from(material::indigo.darker(130)); }
// Near-black of the tile labels and row titles.
inline QColor ink() { return QColor(0x1F, 0x23, 0x28); }
inline QColor muted() { return QColor(0x5F, 0x66, 0x6D); }
inline QColor outline() { return QColor(0xE0, 0xE3, 0xE7); }
}  // namespace partner_look
