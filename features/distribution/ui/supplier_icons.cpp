/*
 * Resolves an icon name in two steps: first in a small table of SVG bodies drawn as strokes, then
 * in the distribution set. So "shopping_cart" is drawn from here, while "receipt" is passed on. A
 * name present in both would take the drawing from this table.
 */
#include "features/distribution/ui/supplier_icons.h"

#include "features/distribution/ui/distribution_icons.h"
#include "shell/ui/icons.h"

#include <QHash>

namespace {

const QHash<QString, const char*>& supplierIconBodies() {
    // Built on first use and kept for the life of the program. The values point at string
    // literals, which live as long, so bare pointers are enough.
    static const QHash<QString, const char*> table = {
        {"shopping_cart", R"(<path d="M2.5 4h2.6l2.2 10.5h10.2l2-7.5H6.2"/><circle cx="9" cy="19" r="1.5"/><circle cx="16.5" cy="19" r="1.5"/>)"},
        {"shopping_cart_checkout", R"(<path d="M2.5 4h2.6l2.2 10.5h10.2l2-7.5H13"/><circle cx="9" cy="19" r="1.5"/><circle cx="16.5" cy="19" r="1.5"/><path d="M6 8.5h5M9 6l2.5 2.5L9 11"/>)"},
        {"money", R"(<rect x="2.5" y="6" width="19" height="12" rx="2"/><path d="M13.6 9.6c-.3-.6-.9-1-1.7-1-1 0-1.7.5-1.7 1.3 0 1.8 3.6.9 3.6 2.7 0 .8-.7 1.4-1.8 1.4-.9 0-1.5-.4-1.8-1M12 7.8v.8M12 14v.8"/>)"},
        {"inventory", R"(<rect x="3.5" y="3.5" width="17" height="5" rx="1"/><path d="M5 8.5V20h14V8.5M9.5 12.5h5"/>)"},
        {"add_circle_outline", R"(<circle cx="12" cy="12" r="8.5"/><path d="M12 8v8M8 12h8"/>)"},
        {"remove_circle_outline", R"(<circle cx="12" cy="12" r="8.5"/><path d="M8 12h8"/>)"},
    };
    return table;
}

}  // namespace

QPixmap supplierPixmap(const QString& name, int size, const QColor& color) {
    // A null pointer means the name is not in this table.
    if (const char* body = supplierIconBodies().value(name, nullptr)) return strokeIconPixmap(body, color, size, 2.0);
    return distributionPixmap(name, size, color);
}

QIcon supplierIcon(const QString& name, int size, const QColor& color) {
    if (const char* body = supplierIconBodies().value(name, nullptr)) return strokeIcon(body, color, size);
    return distributionIcon(name, size, color);
}
