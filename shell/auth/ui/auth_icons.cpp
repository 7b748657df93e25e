/*
 * Turns an AuthIcon into a coloured picture: a switch picks the SVG elements of the icon, and the
 * kit's stroke renderer draws them in the given colour and size. The bodies carry shapes only,
 * with no colour or line width of their own, so one body serves every tint. Both public functions
 * read the same switch, hence a new icon needs an enumerator and one case here.
 */
#include "shell/auth/ui/auth_icons.h"

#include "shell/ui/icons.h"


namespace {

// Returns a string literal, so the pointer stays valid for the whole run. The raw strings let the
// SVG quotes stand unescaped, but a body must not contain a closing parenthesis directly followed
// by a quote, which would end the literal early.
const char* bodyOfAuthIcons(AuthIcon icon) {
    switch (icon) {
        case AuthIcon::lock:
            return R"(<rect x="5" y="10.5" width="14" height="10" rx="2"/><path d="M8 10.5V7.5a4 4 0 0 1 8 0v3"/><path d="M12 14.5v2"/>)";
        case AuthIcon::eye:
            return R"(<path d="M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 2.5 12z"/><circle cx="12" cy="12" r="3"/>)";
        case AuthIcon::eyeOff:
            // The outline is drawn in separate pieces with gaps around the slash, which runs from
            // (4,4) to (20,20), so that the two don't merge at small sizes.
            return R"(<path d="M4 4l16 16"/><path d="M9.9 5.8A9.6 9.6 0 0 1 12 5.5c6 0 9.5 6.5 9.5 6.5a16 16 0 0 1-2.6 3.4M6.2 7.3A15.6 15.6 0 0 0 2.5 12S6 18.5 12 18.5a9 9 0 0 0 4.2-1"/><path d="M9.9 10a3 3 0 0 0 4.1 4.1"/>)";
        case AuthIcon::fingerprint:
            return R"(<path d="M6.5 6.5a8 8 0 0 1 13 6.2c0 1.4-.1 2.8-.4 4.1"/><path d="M4.5 10.5A8 8 0 0 0 4 13c0 1.8.3 3.5.9 5"/><path d="M8 19.5a16 16 0 0 1-1-6.5 5 5 0 0 1 10 0c0 2.4-.3 4.7-1 6.8"/><path d="M12 13c0 3-.4 5.6-1.3 7.8"/>)";
        case AuthIcon::shield:
            return R"(<path d="M12 3l7.5 3v5.5c0 4.6-3.2 8.3-7.5 9.5-4.3-1.2-7.5-4.9-7.5-9.5V6z"/><path d="M8.8 12l2.2 2.2 4.2-4.4"/>)";
        case AuthIcon::phone:
            return R"(<rect x="7" y="2.5" width="10" height="19" rx="2.2"/><path d="M11 18.5h2"/>)";
        case AuthIcon::headset:
            return R"(<path d="M4 15v-3a8 8 0 0 1 16 0v3"/><rect x="3.5" y="13.5" width="4" height="6" rx="1.5"/><rect x="16.5" y="13.5" width="4" height="6" rx="1.5"/><path d="M18.5 19.5c0 1.2-1.5 2-4 2h-2"/>)";
        case AuthIcon::badge:
            return R"(<rect x="3.5" y="6.5" width="17" height="14" rx="2"/><path d="M9.5 6.5V4h5v2.5"/><circle cx="9" cy="12.5" r="2"/><path d="M5.8 17.5c.6-1.5 1.8-2.3 3.2-2.3s2.6.8 3.2 2.3M14.5 11.5h3M14.5 15h3"/>)";
        case AuthIcon::walk:
            return R"(<circle cx="13" cy="4.5" r="1.8"/><path d="M9 21l2.5-6.5L14 17v4"/><path d="M11.5 14.5l1-6-3.5 2-1.5 3"/><path d="M12.5 8.5l2 3 3 1"/>)";
        case AuthIcon::storefront:
            // The three awning scallops are 5.3, 5.4 and 5.3 units wide and together span the 16
            // units from x = 4 to x = 20.
            return R"(<path d="M4 9.5l1.5-5h13L20 9.5"/><path d="M4 9.5a2.7 2.7 0 0 0 5.3 0 2.7 2.7 0 0 0 5.4 0 2.7 2.7 0 0 0 5.3 0"/><path d="M5.5 12v8.5h13V12"/><path d="M10 20.5V16h4v4.5"/>)";
        case AuthIcon::adminPanel:
            return R"(<path d="M12 3l7 2.8v5.2c0 4.3-3 7.8-7 9-4-1.2-7-4.7-7-9V5.8z"/><circle cx="12" cy="10" r="2.3"/><path d="M8.3 16c.8-1.6 2.1-2.5 3.7-2.5s2.9.9 3.7 2.5"/>)";
        case AuthIcon::truck:
            return R"(<path d="M2.5 6.5h11v10h-11z"/><path d="M13.5 10h4l3 3.5v3h-7"/><circle cx="6.5" cy="17.5" r="1.8"/><circle cx="17" cy="17.5" r="1.8"/>)";
        case AuthIcon::inventory:
            return R"(<path d="M3.5 7.5l8.5-4 8.5 4v9l-8.5 4-8.5-4z"/><path d="M3.5 7.5l8.5 4 8.5-4M12 11.5v9"/><path d="M7.8 5.5l8.5 4"/>)";
        case AuthIcon::pharmacy:
            return R"(<rect x="4" y="4" width="16" height="16" rx="3"/><path d="M12 8v8M8 12h8"/>)";
        case AuthIcon::flask:
            return R"(<path d="M9.5 3.5h5M10 3.5v5.5l-5 9a2 2 0 0 0 1.8 3h10.4a2 2 0 0 0 1.8-3l-5-9V3.5"/><path d="M7.2 15h9.6"/>)";
        case AuthIcon::sensors:
            // The waves are arcs around the centre (12,12) with radii of about 5 and 9; the left
            // and right ones differ in their sweep flag, which makes them bulge outwards.
            return R"(<circle cx="12" cy="12" r="2"/><path d="M8.5 8.5a5 5 0 0 0 0 7M15.5 8.5a5 5 0 0 1 0 7"/><path d="M5.6 5.6a9 9 0 0 0 0 12.8M18.4 5.6a9 9 0 0 1 0 12.8"/>)";
        case AuthIcon::hospital:
            return R"(<path d="M4 20.5V6.5h16v14"/><path d="M2.5 20.5h19"/><path d="M12 9v5M9.5 11.5h5"/><path d="M10 20.5v-3.5h4v3.5"/>)";
        case AuthIcon::medicalBag:
            return R"(<rect x="3" y="7" width="18" height="13" rx="2.5"/><path d="M9 7V5h6v2"/><path d="M12 10.5v6M9 13.5h6"/>)";
        case AuthIcon::building:
            return R"(<path d="M5 21V4.5h10V21"/><path d="M15 9.5h4V21"/><path d="M3 21h18"/><path d="M8 8h1M11 8h1M8 11.5h1M11 11.5h1M8 15h1M11 15h1"/>)";
        case AuthIcon::route:
            // The line starts and ends on the rims of the circles, not at their centres: 6 + 2.2 =
            // 8.2 on the left and 18 - 2.2 = 15.8 on the right.
            return R"(<circle cx="6" cy="18" r="2.2"/><circle cx="18" cy="6" r="2.2"/><path d="M8.2 18H15a3 3 0 0 0 0-6H9a3 3 0 0 1 0-6h6.8"/>)";
        case AuthIcon::groups:
            return R"(<circle cx="12" cy="8" r="3"/><path d="M6 19c.8-3 3.1-4.8 6-4.8s5.2 1.8 6 4.8"/><circle cx="5" cy="10" r="2"/><circle cx="19" cy="10" r="2"/><path d="M2 17c.4-1.6 1.5-2.6 3-2.8M22 17c-.4-1.6-1.5-2.6-3-2.8"/>)";
        case AuthIcon::chat:
            return R"(<path d="M4 5.5h16v10.5H10l-4.5 3.5V16H4z"/><path d="M8 9.5h8M8 12.5h5"/>)";
        case AuthIcon::person: return R"(<circle cx="12" cy="8" r="4"/><path d="M4 20.5c1.5-4 4.5-6 8-6s6.5 2 8 6"/>)";
        case AuthIcon::hub:
            // The outer circles all lie 8.2 units from the centre. The upper spoke runs from y =
            // 9, the rim of the middle circle, to 5.6, which is 3.8 + 1.8.
            return R"(<circle cx="12" cy="12" r="3"/><circle cx="12" cy="3.8" r="1.8"/><circle cx="4.9" cy="16.1" r="1.8"/><circle cx="19.1" cy="16.1" r="1.8"/><path d="M12 9V5.6M9.4 13.5l-3 1.7M14.6 13.5l3 1.7"/>)";
        // The arrow points left as drawn; nothing here mirrors it for a right-to-left page.
        case AuthIcon::back: return R"(<path d="M20 12H4.5"/><path d="M10.5 6l-6 6 6 6"/>)";
        case AuthIcon::refresh: return R"(<path d="M19 12a7 7 0 1 1-2.05-4.95"/><path d="M19 4.5V8.5h-4"/>)";
        case AuthIcon::chevronDown: return R"(<path d="M6 9.5l6 6 6-6"/>)";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that checks enum switches can point out a forgotten icon.
    return "";
}

}  // namespace

QPixmap authPixmap(AuthIcon icon, const QColor& color, int size, qreal devicePixelRatio) {
    return strokeIconPixmap(bodyOfAuthIcons(icon), color, size, devicePixelRatio);
}

QIcon authIcon(AuthIcon icon, const QColor& color, int size) { return strokeIcon(bodyOfAuthIcons(icon), color, size); }
