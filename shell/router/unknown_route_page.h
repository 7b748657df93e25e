#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class AppRouter;

// Shown for a location that no route matches: a centred progress circle, then, after one frame, a go to the
// route that RouteMapper finds for the location, or to "/splash" when it finds none (or none the table has).
class UnknownRoutePage : public QWidget {
    Q_OBJECT
public:
    UnknownRoutePage(AppRouter* router, QString location, QWidget* parent = nullptr);

    // Where the page sends the user: a route of the router's table, or empty when even "/splash" is missing.
    static QString targetFor(const AppRouter& router, const QString& location);

private:
    QPointer<AppRouter> m_router;
    QString m_location;
};
