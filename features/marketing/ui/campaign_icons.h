/*
 * Supplies the campaign screens' icon shapes as SVG fragments: bare path, rect and circle elements
 * without an svg root, colour or stroke width. The caller passes a fragment with a colour and a
 * size to the drawing helper, so one shape can serve several places. The constants are inline
 * pointers to string literals, so nothing has to be freed and the header can be included from
 * several sources.
 */
#pragma once

// Line icons of the campaign screens on the kit's 24-unit grid (drawn through strokeIcon / paintStrokeIcon).
namespace campaignicons {

inline constexpr const char* kFolderOpen =
    R"(<path d="M3 7a2 2 0 0 1 2-2h4l2 2h6a2 2 0 0 1 2 2v1"/><path d="M3 7v11h15l3-8H6l-3 8"/>)";
// The frame runs from 3.5 to 20.5 on both axes and the plus from 8 to 16, so both are centred on
// 12.
inline constexpr const char* kAddBox = R"(<rect x="3.5" y="3.5" width="17" height="17" rx="3"/><path d="M12 8v8M8 12h8"/>)";
inline constexpr const char* kPlus = R"(<path d="M12 5v14M5 12h14"/>)";
inline constexpr const char* kCalendar =
    R"(<rect x="3.5" y="5" width="17" height="15" rx="2"/><path d="M3.5 10h17M8 3v4M16 3v4"/>)";
// The second path is the arrowhead; its corner at (21, 7) must stay on the end point of the rising
// line.
inline constexpr const char* kTrendingUp = R"(<path d="M3 17l6-6 4 4 8-8"/><path d="M15 7h6v6"/>)";
inline constexpr const char* kPersonSearch =
    R"(<circle cx="9" cy="8" r="4"/><path d="M2.5 20c0-3.6 2.9-6 6.5-6 1.2 0 2.3.3 3.2.8"/><circle cx="17" cy="16" r="3"/><path d="M19.2 18.2l2.3 2.3"/>)";
inline constexpr const char* kCheckCircle = R"(<circle cx="12" cy="12" r="9"/><path d="M8 12.5l2.7 2.7L16 9.8"/>)";
inline constexpr const char* kDollar =
    R"(<path d="M12 3v18"/><path d="M16.5 7.5c0-1.7-2-3-4.5-3s-4.5 1.3-4.5 3 2 2.8 4.5 3.5 4.5 1.8 4.5 3.5-2 3-4.5 3-4.5-1.3-4.5-3"/>)";
inline constexpr const char* kMedicalCase =
    R"(<rect x="3" y="7" width="18" height="13" rx="2"/><path d="M9 7V5h6v2M12 10.5v6M9 13.5h6"/>)";
inline constexpr const char* kBuilding =
    R"(<path d="M4 20V5l8-2v17M12 8l8 2v10M3 20h18M7 8h2M7 12h2M7 16h2M15 13h2M15 16h2"/>)";
// The outline's arc has radius 6.5 around (12, 10), the same centre as the inner circle; move one
// and the other must follow.
inline constexpr const char* kPin =
    R"(<path d="M12 21s-6.5-6.2-6.5-11a6.5 6.5 0 0 1 13 0c0 4.8-6.5 11-6.5 11z"/><circle cx="12" cy="10" r="2.4"/>)";
inline constexpr const char* kArrowForward = R"(<path d="M4 12h15M13 6l6 6-6 6"/>)";
inline constexpr const char* kRocket =
    R"(<path d="M12 15l-3-3c1.5-4.5 4.5-8 10-8.5-.5 5.5-4 8.5-8.5 10z"/><path d="M9 12l-4 .5-1.5 3 4-.5M12 15l-.5 4-3 1.5.5-4"/><circle cx="15" cy="9" r="1.3"/>)";
inline constexpr const char* kHandshake =
    R"(<path d="M2.5 12l4-5 3 1.5 3-1.5 3 1 3.5-1 2.5 5"/><path d="M6.5 12.5l4 4c.8.8 2 .8 2.8 0l4.2-4.2"/><path d="M9.5 8.5l-2 2.5 1.5 1.5 3-2.5"/>)";
inline constexpr const char* kFlame =
    R"(<path d="M12 21c-3.6 0-6-2.5-6-5.8 0-3.7 3.2-5.4 3.8-9.7 2.7 1.7 4.3 4.1 4.3 6.4.9-.6 1.5-1.6 1.6-2.8 1.6 1.5 2.3 3.6 2.3 5.9 0 3.5-2.4 6-6 6z"/>)";
inline constexpr const char* kDelete =
    R"(<path d="M4 7h16M9 7V4.5h6V7M6.5 7l1 13h9l1-13M10 11v5.5M14 11v5.5"/>)";
inline constexpr const char* kPerson = R"(<circle cx="12" cy="8" r="4"/><path d="M4 20c0-4 3.6-6.5 8-6.5s8 2.5 8 6.5"/>)";
inline constexpr const char* kWand =
    R"(<path d="M4.5 19.5l10-10"/><path d="M12.5 7.5l3 3"/><path d="M18 3.5v3M16.5 5h3M19.5 10.5v2.5M18.2 11.8h2.6M9 3.5v2.5M7.8 4.8h2.4"/>)";
// The three bars share the baseline y = 16 and rise 4, 8 and 6 units; the middle one uses an
// absolute V8.
inline constexpr const char* kAnalytics =
    R"(<rect x="3.5" y="3.5" width="17" height="17" rx="2"/><path d="M8 16v-4M12 16V8M16 16v-6"/>)";

}  // namespace campaignicons
