/*
 * Turns an icon name, a size and a colour into a line drawing, as a pixmap for code that paints
 * rows itself or as a QIcon for widgets. Both functions look the name up in one table of SVG
 * bodies and pass the body to the shell's stroke helpers. The pixmap path keeps its results in a
 * static hash without a lock, so it belongs on the GUI thread.
 */
#include "features/marketing/ui/field_icons.h"

#include "shell/ui/icons.h"

#include <QHash>

namespace {

const QHash<QString, const char*>& fieldIconBodies() {
    static const QHash<QString, const char*> table = {
        {"notes", R"(<rect x="4.5" y="3.5" width="15" height="17" rx="2"/><path d="M8 8h8M8 12h8M8 16h5"/>)"},
        {"photo", R"(<path d="M4 8h3l1.5-2.5h7L17 8h3v11H4z"/><circle cx="12" cy="13.2" r="3.3"/>)"},
        {"signature", R"(<path d="M3.5 17c2-4 4-9 6-9s-1 9 1.5 9 2.5-4 4-4 1 3 2.5 3 2-1 3-2"/><path d="M3.5 20.5h17"/>)"},
        {"satellite", R"(<path d="M8 8l4-4 3 3-4 4z"/><path d="M13 13l4-4 3 3-4 4z"/><path d="M10.5 10.5l3 3"/><path d="M5 14a5 5 0 0 0 5 5M5 17.5a1.5 1.5 0 0 0 1.5 1.5"/>)"},
        {"bolt", R"(<path d="M13.5 2.5L5.5 13.5h6l-1 8 8-11h-6z"/>)"},
        {"navigation", R"(<path d="M12 3l7 17-7-4-7 4z"/>)"},
        {"medication", R"(<rect x="6" y="7.5" width="12" height="13" rx="2"/><path d="M7.5 3.5h9v4h-9zM12 11v6M9 14h6"/>)"},
        {"cart", R"(<path d="M3 4h2.5l2 11h10l2-8H7"/><circle cx="9" cy="19" r="1.4"/><circle cx="16.5" cy="19" r="1.4"/>)"},
        {"warning", R"(<path d="M12 3.5l9.5 16.5h-19z"/><path d="M12 10v4.5"/><circle cx="12" cy="17.2" r="0.9" fill="{c}"/>)"},
        {"check_circle", R"(<circle cx="12" cy="12" r="9"/><path d="M8 12.3l2.8 2.7L16.5 9.5"/>)"},
    };
    return table;
}

// An unknown name gets the "notes" drawing instead of a null pointer, so the "notes" entry has to
// stay in the table.
const char* fieldIconBody(const QString& name) {
    return fieldIconBodies().value(name, fieldIconBodies().value(QStringLiteral("notes")));
}

}  // namespace

QPixmap fieldIconPixmap(const QString& name, int size, const QColor& color) {
    // Delegates ask for the same few icons on every row they paint; rendering the SVG each time costs more than
    // the rest of the row.
    static QHash<QString, QPixmap> drawn;
    // Size and ARGB colour are part of the key, so "cart" at 20 and at 22 pixels are two entries.
    // Entries stay for the life of the process.
    const QString key = name + QLatin1Char('/') + QString::number(size) + QLatin1Char('/') + color.name(QColor::HexArgb);
    auto found = drawn.constFind(key);
    if (found != drawn.constEnd()) return *found;
    const QPixmap made = strokeIconPixmap(fieldIconBody(name), color, size, 2.0);
    drawn.insert(key, made);
    return made;
}

QIcon fieldIcon(const QString& name, int size, const QColor& color) {
    return strokeIcon(fieldIconBody(name), color, size);
}
