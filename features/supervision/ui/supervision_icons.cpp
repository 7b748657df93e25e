#include "features/supervision/ui/supervision_icons.h"

#include "shell/home/shell_icon.h"
#include "shell/ui/icons.h"

#include <QHash>

namespace {

// Bodies on the kit's 24-unit grid, stroked with round ends.
const char* supervisionIconBody(const QString& name) {
    static const QHash<QString, const char*> bodies = {
        {QStringLiteral("send"), R"(<path d="M3.5 4.5l17 7.5-17 7.5 2.5-7.5z"/><path d="M6 12h7"/>)"},
        {QStringLiteral("satellite_alt"),
         R"svg(<rect x="9" y="9" width="6" height="6" rx="1" transform="rotate(45 12 12)"/><path d="M8.5 8.5L5 5M15.5 15.5L19 19"/><path d="M3 7l4-4 2.5 2.5-4 4zM14.5 18.5l4-4L21 17l-4 4z"/><path d="M4 14a6 6 0 0 0 6 6"/>)svg"},
        {QStringLiteral("comment"), R"(<path d="M4 5h16v11H8l-4 3.5z"/><path d="M8 9h8M8 12.5h5"/>)"},
        // Lines of a note with a pencil at their end: guidance already written, to be edited.
        {QStringLiteral("edit_note"), R"(<path d="M4 7h11M4 11.5h11M4 16h5"/><path d="M12 20l.6-2.8 6.3-6.3a1.5 1.5 0 0 1 2.2 2.2l-6.3 6.3z"/>)"},
        // A seal with a tick: a position checked on site.
        {QStringLiteral("verified"),
         R"(<path d="M12 2.5l2.4 1.8 3-.2.9 2.8 2.5 1.7-1 2.9 1 2.9-2.5 1.7-.9 2.8-3-.2L12 21.5l-2.4-1.8-3 .2-.9-2.8-2.5-1.7 1-2.9-1-2.9 2.5-1.7.9-2.8 3 .2z"/><path d="M8.5 12l2.5 2.5 4.5-5"/>)"},
        // A pin struck through: no position to trust.
        {QStringLiteral("location_off"),
         R"(<path d="M8.2 5A6.5 6.5 0 0 1 18.5 10c0 2-1 4.2-2.4 6.2M13.9 18.9C13 20 12 21 12 21s-6.5-6-6.5-11c0-.8.1-1.6.4-2.3"/><path d="M3.5 3.5l17 17"/>)"},
    };
    return bodies.value(name, nullptr);
}

}  // namespace

QPixmap supervisionIconPixmap(const QString& name, int size, const QColor& color) {
    if (const char* body = supervisionIconBody(name)) return strokeIconPixmap(body, color, size, 2.0);
    return shellIconPixmap(name, size, color);
}

QIcon supervisionIcon(const QString& name, int size, const QColor& color) {
    if (const char* body = supervisionIconBody(name)) return strokeIcon(body, color, size);
    return shellIcon(name, size, color);
}
