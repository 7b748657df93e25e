/*
 * Draws the icons of the distribution screens from a table of SVG fragments and leaves the names
 * it doesn't hold to the shell's icon set. The three public functions make the same lookup and
 * differ in what they give: strokes on a painter, a pixmap or a QIcon. The table comes first, so a
 * name that both sets know is drawn from here. To add an icon, add a table row; the callers need
 * no change.
 */
#include "features/distribution/ui/distribution_icons.h"

#include "shell/home/shell_icon.h"
#include "shell/ui/icons.h"

#include <QHash>
#include <QPainter>

namespace {

// Maps an icon name to the inner SVG of its shape. The names match exactly, with upper and lower
// case kept apart, and of two rows with the same name the later one would win.
const QHash<QString, const char*>& bodies() {
    // Built on the first call and kept until the program ends. The values point to string
    // literals, so they stay valid without being copied or freed. A body has no svg root and no
    // stroke of its own; the drawing helper has to supply both. The shapes are centred on the
    // point 12,12: the square of add_box starts at 4 and is 16 wide, so it ends at 20. {c} stands
    // where a fill colour belongs and isn't a colour itself, which is why a body is handed over
    // together with the colour.
    static const QHash<QString, const char*> table = {
        {"cloud_upload", R"(<path d="M7 18.5h-.5a4.5 4.5 0 0 1-.6-9 6 6 0 0 1 11.6 1.2A3.9 3.9 0 0 1 17 18.5h-.5"/><path d="M12 20.5v-8M9 15l3-3 3 3"/>)"},
        {"my_location", R"(<circle cx="12" cy="12" r="6.5"/><circle cx="12" cy="12" r="2.5" fill="{c}"/><path d="M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3"/>)"},
        {"rocket_launch", R"(<path d="M14.5 4.5c2.5-1 4.6-1.2 5-1 .2.4 0 2.5-1 5l-6 6-4-4z"/><path d="M8.5 10.5l-3.5.5-2 2 4 1M13.5 15.5l-.5 3.5-2 2-1-4"/><circle cx="15.5" cy="8.5" r="1.3"/><path d="M6 16.5c-1.5.5-2 2.5-2 3.5 1 0 3-.5 3.5-2"/>)"},
        {"chevron_right", R"(<path d="M9.5 6l6 6-6 6"/>)"},
        {"wallet", R"(<rect x="3" y="6" width="18" height="13" rx="2.5"/><path d="M3 9.5h18M16 14h2"/><path d="M6 6l9-2.5 1 2.5"/>)"},
        {"people", R"(<circle cx="9" cy="8.5" r="3.2"/><path d="M3 19.5c.6-3.3 3-5 6-5s5.4 1.7 6 5"/><circle cx="16.5" cy="9" r="2.6"/><path d="M16.5 14.2c2.4 0 4 1.5 4.5 4.3"/>)"},
        {"close", R"(<path d="M6 6l12 12M18 6L6 18"/>)"},
        {"delivery_truck", R"(<path d="M2.5 6.5h11v10h-11zM13.5 10h4l3 3.2v3.3h-7"/><circle cx="6.5" cy="17.5" r="1.8"/><circle cx="17" cy="17.5" r="1.8"/>)"},
        {"account_tree", R"(<rect x="3" y="3.5" width="6" height="5" rx="1"/><rect x="15" y="9.5" width="6" height="5" rx="1"/><rect x="15" y="16" width="6" height="5" rx="1"/><path d="M6 8.5v10h9M6 12h9"/>)"},
        {"shield", R"(<path d="M12 3l7.5 3v5.5c0 4.6-3.2 8.2-7.5 9.5-4.3-1.3-7.5-4.9-7.5-9.5V6z"/>)"},
        {"smartphone", R"(<rect x="7" y="2.5" width="10" height="19" rx="2.2"/><path d="M11 18.5h2"/>)"},
        {"payments", R"(<rect x="2.5" y="6" width="19" height="12" rx="2"/><circle cx="12" cy="12" r="2.5"/><path d="M6 9.5v5M18 9.5v5"/>)"},
        {"monetization_on", R"(<circle cx="12" cy="12" r="9"/><path d="M14.8 9.2c-.5-1-1.5-1.6-2.8-1.6-1.6 0-2.8.8-2.8 2.1 0 3 5.8 1.5 5.8 4.5 0 1.3-1.2 2.2-3 2.2-1.4 0-2.5-.6-3-1.7M12 6v1.6M12 16.4V18"/>)"},
        {"verified_user", R"(<path d="M12 3l7.5 3v5.5c0 4.6-3.2 8.2-7.5 9.5-4.3-1.3-7.5-4.9-7.5-9.5V6z"/><path d="M8.5 12l2.5 2.5 4.5-5"/>)"},
        {"share", R"(<circle cx="18" cy="5.5" r="2.5"/><circle cx="6" cy="12" r="2.5"/><circle cx="18" cy="18.5" r="2.5"/><path d="M8.2 10.8l7.6-4.1M8.2 13.2l7.6 4.1"/>)"},
        {"search", R"(<circle cx="10.5" cy="10.5" r="6"/><path d="M15 15l5.5 5.5"/>)"},
        {"star", R"(<path d="M12 3.5l2.6 5.4 5.9.8-4.3 4.1 1 5.9-5.2-2.8-5.2 2.8 1-5.9-4.3-4.1 5.9-.8z" fill="{c}"/>)"},
        {"person", R"(<circle cx="12" cy="8" r="4" fill="{c}"/><path d="M4.5 20.5c.8-3.8 3.9-6 7.5-6s6.7 2.2 7.5 6z" fill="{c}"/>)"},
        {"block", R"(<circle cx="12" cy="12" r="8.5"/><path d="M6 18L18 6"/>)"},
        {"check_circle", R"(<circle cx="12" cy="12" r="8.5"/><path d="M8 12.5l2.8 2.8L16.5 9.5"/>)"},
        {"more_vert", R"(<circle cx="12" cy="5.5" r="1.3" fill="{c}"/><circle cx="12" cy="12" r="1.3" fill="{c}"/><circle cx="12" cy="18.5" r="1.3" fill="{c}"/>)"},
        {"add_box", R"(<rect x="4" y="4" width="16" height="16" rx="2.5"/><path d="M12 8.5v7M8.5 12h7"/>)"},
        {"indeterminate_check_box", R"(<rect x="4" y="4" width="16" height="16" rx="2.5"/><path d="M8.5 12h7"/>)"},
        {"arrow_forward", R"(<path d="M4.5 12h15M13.5 6l6 6-6 6"/>)"},
        {"arrow_back", R"(<path d="M19.5 12h-15M10.5 6l-6 6 6 6"/>)"},
        {"content_copy", R"(<rect x="8.5" y="8.5" width="11" height="12" rx="2"/><path d="M15.5 8.5V5.5a2 2 0 0 0-2-2h-7a2 2 0 0 0-2 2v9a2 2 0 0 0 2 2h2"/>)"},
        {"chat", R"(<path d="M4 19.5l1.3-3.8A8 8 0 1 1 8.3 18.7z"/>)"},
        {"edit", R"(<path d="M4 20h4L19 9l-4-4L4 16z"/><path d="M13.5 6.5l4 4"/>)"},
        {"visibility", R"(<path d="M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12z"/><circle cx="12" cy="12" r="3"/>)"},
        {"unfold_more", R"(<path d="M7.5 9.5L12 5l4.5 4.5M7.5 14.5L12 19l4.5-4.5"/>)"},
        {"unfold_less", R"(<path d="M7.5 5L12 9.5 16.5 5M7.5 19L12 14.5 16.5 19"/>)"},
    };
    return table;
}

}  // namespace

// Paints straight into the caller's painter, as the agent cards do for their avatar and menu dots,
// without making an icon object.
void paintDistributionIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color) {
    // The null default marks a name that isn't in the table. The lookup never adds a row, so
    // asking for unknown names doesn't grow the table.
    if (const char* body = bodies().value(name, nullptr)) {
        paintStrokeIcon(painter, box, body, color);
    } else {
        paintShellIcon(painter, box, name, color);
    }
}

QPixmap distributionPixmap(const QString& name, int size, const QColor& color) {
    // The two helpers take size and colour in opposite order, so the arguments can't be carried
    // over from one line to the other.
    if (const char* body = bodies().value(name, nullptr)) return strokeIconPixmap(body, color, size, 2.0);
    return shellIconPixmap(name, size, color);
}

QIcon distributionIcon(const QString& name, int size, const QColor& color) {
    // No stroke width is passed here, unlike for the pixmap, so the helper's own default applies.
    if (const char* body = bodies().value(name, nullptr)) return strokeIcon(body, color, size);
    return shellIcon(name, size, color);
}
