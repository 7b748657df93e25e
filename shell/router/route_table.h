#pragma once

#include "shell/router/route_args.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// Whether a page fills the window or sits inside the home shell's frame.
enum class RouteFrame { window, shell };

// Builds a fresh page for one visit; the router owns the widget it returns.
using PageFactory = std::function<QWidget*(const RouteArgs&)>;

struct RouteRow {
    // "/marketing/lead/:id": literal segments and ":name" parameters.
    QString pattern;
    RouteFrame frame = RouteFrame::window;
    PageFactory build;
};

struct RouteMatch {
    const RouteRow* row = nullptr;
    RouteArgs args;
};

// An ordered list of routes. A location matches the first row whose segments all match (exact path, ":name"
// takes any one non-empty segment), so a literal row listed first wins over a parameter row.
class RouteTable {
public:
    RouteTable& add(QString pattern, RouteFrame frame, PageFactory build);
    RouteTable& add(RouteRow row);

    // The match of a location ("/path?query"); none when no row matches. A trailing "/" is ignored.
    std::optional<RouteMatch> match(const QString& location, const QVariant& extra = {}) const;
    bool matches(const QString& location) const { return match(location).has_value(); }

    const std::vector<RouteRow>& rows() const { return m_rows; }

private:
    std::vector<RouteRow> m_rows;
};

// The path and query halves of a location, without fragment.
std::pair<QString, QString> splitLocation(const QString& location);
