/*
 * Turns an icon name into a pixmap or icon in the requested size and colour. Both functions look
 * first in a local table of SVG bodies and pass names not found there to the distribution icons. A
 * name present in both sets therefore gets the drawing from this table.
 */
#include "features/partners/ui/turnkey_icons.h"

#include "features/distribution/ui/distribution_icons.h"
#include "shell/ui/icons.h"

#include <QHash>

namespace {

// The table is built on the first call and shared afterwards. Its values point at string literals,
// which live as long as the program, so nothing has to be freed.
const QHash<QString, const char*>& turnkeyIconBodies() {
    static const QHash<QString, const char*> table = {
        {"bed", R"(<path d="M3 6v13M3 15h18v4M21 15v-3a3 3 0 0 0-3-3h-7v6"/><circle cx="7" cy="11.5" r="2"/>)"},
        {"add", R"(<path d="M12 5v14M5 12h14"/>)"},
        {"rocket_launch", R"(<path d="M14.5 4.5c2.5-1 4.5-1 5.5-1 0 1 0 3-1 5.5l-6 6-4-4z"/><path d="M9 10.5L5.5 10 3 12.5l4 1M13.5 15l.5 3.5L11.5 21l-1-4"/><path d="M6.5 17.5c-1 1-1.5 3-1.5 3s2-.5 3-1.5"/><circle cx="15.5" cy="8.5" r="1.3"/>)"},
        {"email", R"(<rect x="3" y="5.5" width="18" height="13" rx="2"/><path d="M3.5 7l8.5 6 8.5-6"/>)"},
        {"link", R"(<path d="M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1"/>)"},
        {"cloud_upload", R"(<path d="M7 18.5a4.5 4.5 0 0 1-.6-9A6 6 0 0 1 18 9a4.5 4.5 0 0 1-.5 9.5"/><path d="M12 19.5v-7M9 15l3-3 3 3"/>)"},
        {"my_location", R"(<circle cx="12" cy="12" r="6.5"/><circle cx="12" cy="12" r="2.2" fill="{c}"/><path d="M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3"/>)"},
        {"arrow_drop_down", R"(<path d="M7 10l5 5 5-5z" fill="{c}"/>)"},
        {"apartment", R"(<path d="M4 21V4.5h9V21M13 9h7v12M3 21h18"/><path d="M7 8h3M7 12h3M7 16h3M16 13h1.5M16 17h1.5"/>)"},
        {"lock", R"(<rect x="5" y="10.5" width="14" height="10" rx="2"/><path d="M8 10.5V8a4 4 0 0 1 8 0v2.5"/>)"},
        {"error_outline", R"(<circle cx="12" cy="12" r="8.5"/><path d="M12 7.5v5.5M12 16v.5"/>)"},
    };
    return table;
}

}  // namespace

// For example, "bed" is drawn from the table, while "share" is not in it and goes to
// distributionPixmap. Note that strokeIconPixmap takes the colour before the size, the reverse of
// this function.
QPixmap turnkeyPixmap(const QString& name, int size, const QColor& color) {
    if (const char* body = turnkeyIconBodies().value(name, nullptr)) return strokeIconPixmap(body, color, size, 2.0);
    return distributionPixmap(name, size, color);
}

// Uses the same lookup order as turnkeyPixmap; keep the two in step, or a name could give
// different drawings.
QIcon turnkeyIcon(const QString& name, int size, const QColor& color) {
    if (const char* body = turnkeyIconBodies().value(name, nullptr)) return strokeIcon(body, color, size);
    return distributionIcon(name, size, color);
}
