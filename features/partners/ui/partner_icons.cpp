/*
 * Resolves an icon name to a pixmap or a QIcon in a given size and colour. Both functions look in
 * the local table of SVG bodies first and hand a name that is not there, unchanged, to the
 * distribution set. A local entry therefore wins over one of the same name in that set.
 */
#include "features/partners/ui/partner_icons.h"

#include "features/distribution/ui/distribution_icons.h"
#include "shell/ui/icons.h"

#include <QHash>

namespace {

// The static table is built on the first call and lives until the program ends, so the returned
// reference stays valid. It stores pointers to string literals, which need no freeing. A body
// holds the shapes without an enclosing svg element, and a filled part names {c} as its fill
// instead of a colour.
const QHash<QString, const char*>& partnerIconBodies() {
    static const QHash<QString, const char*> table = {
        {"hotel", R"(<path d="M3 6v13M3 15h18v4M21 15v-3a3 3 0 0 0-3-3h-7v6"/><circle cx="7" cy="11.5" r="2"/>)"},
        {"call_received", R"(<path d="M19 5L6 18M6 9v9h9"/>)"},
        {"phone_android", R"(<rect x="6.5" y="2.5" width="11" height="19" rx="2"/><path d="M10 18.5h4"/>)"},
        {"verified",
         R"(<path d="M12 2.5l2.4 1.8 3-.2.9 2.8 2.4 1.8-1 2.8 1 2.8-2.4 1.8-.9 2.8-3-.2L12 21.5l-2.4-1.8-3 .2-.9-2.8-2.4-1.8 1-2.8-1-2.8 2.4-1.8.9-2.8 3 .2z"/><path d="M8.5 12l2.5 2.5 4.5-5"/>)"},
        {"speed",
         R"(<path d="M4.2 17.5a9 9 0 1 1 15.6 0"/><path d="M12 14l4-5.5"/><circle cx="12" cy="14" r="1.2" fill="{c}"/>)"},
        {"location_on",
         R"(<path d="M12 21.5s-6.5-6.2-6.5-11.5a6.5 6.5 0 0 1 13 0c0 5.3-6.5 11.5-6.5 11.5z"/><circle cx="12" cy="10" r="2.4"/>)"},
        {"pin_drop",
         R"(<path d="M12 17.5s-5.5-5.2-5.5-9.5a5.5 5.5 0 0 1 11 0c0 4.3-5.5 9.5-5.5 9.5z"/><circle cx="12" cy="8" r="2"/><path d="M5 21h14"/>)"},
        {"calendar_month",
         R"(<rect x="3.5" y="5" width="17" height="15.5" rx="2"/><path d="M3.5 10h17M8 3v4M16 3v4M8 14h1M11.5 14h1M15 14h1M8 17.5h1M11.5 17.5h1"/>)"},
        {"how_to_reg",
         R"(<circle cx="10" cy="7.5" r="3.5"/><path d="M3.5 20c.6-3.8 3.2-6 6.5-6 1.2 0 2.3.3 3.2.8M14.5 18l2 2 4-4.5"/>)"},
        {"receipt_long",
         R"(<path d="M6 3h12v18l-2-1.3-2 1.3-2-1.3-2 1.3-2-1.3L6 21z"/><path d="M9 8h6M9 11.5h6M9 15h4"/>)"},
        {"biotech",
         R"(<path d="M9 3.5l5 2-3.5 8.5-5-2zM11.5 4.5l1-2.5M7.5 12.5l-1 2.5"/><path d="M4.5 20.5h15M14.5 10.5a5 5 0 0 1-2 9.5"/>)"},
        {"task_alt", R"(<path d="M20.5 11a8.5 8.5 0 1 1-4.2-6.3"/><path d="M8 11.5l3 3 9-9"/>)"},
        {"hourglass_top",
         R"(<path d="M6.5 3h11M6.5 21h11M7.5 3c0 5 4.5 6 4.5 9s-4.5 4-4.5 9M16.5 3c0 5-4.5 6-4.5 9s4.5 4 4.5 9"/><path d="M9 6.5h6l-3 3z" fill="{c}"/>)"},
        {"delivery_dining",
         R"(<circle cx="6" cy="17" r="2.5"/><circle cx="18" cy="17" r="2.5"/><path d="M8.5 17h6l2-6h-4M14 7h3l1.5 7.5M3 11.5h6.5v3"/>)"},
        {"handshake",
         R"(<path d="M2.5 8.5l3.5-2 3 1.5 3-1.5 3 .5 4 3-2.5 2.5M2.5 8.5l1 6 5.5 4.5 2-1 2 1 2.5-1.5 2.5-1.5-3.5-3.5"/><path d="M9 8l-2 3 1.5 1 3-2.5"/>)"},
        {"chat_bubble", R"(<path d="M4 4.5h16v11.5H8.5L4 20z"/>)"},
        {"link",
         R"(<path d="M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1"/>)"},
        {"camera_alt",
         R"(<path d="M3 8.5a2 2 0 0 1 2-2h2.5l1.5-2h6l1.5 2H19a2 2 0 0 1 2 2V18a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z"/><circle cx="12" cy="13" r="3.5"/>)"},
    };
    return table;
}

}  // namespace

QPixmap partnerPixmap(const QString& name, int size, const QColor& color) {
    // The null default doubles as the "not found" answer: "link" is drawn from the table, while
    // "person" has no entry and goes on to distributionPixmap. Mind the argument order, as
    // strokeIconPixmap takes the colour before the size and distributionPixmap the size before the
    // colour.
    if (const char* body = partnerIconBodies().value(name, nullptr)) return strokeIconPixmap(body, color, size, 2.0);
    return distributionPixmap(name, size, color);
}

QIcon partnerIcon(const QString& name, int size, const QColor& color) {
    // The lookup order has to match partnerPixmap, or one name could give two different pictures.
    // No stroke width is passed here, so strokeIcon's own applies and not the 2.0 of the pixmap.
    if (const char* body = partnerIconBodies().value(name, nullptr)) return strokeIcon(body, color, size);
    return distributionIcon(name, size, color);
}
