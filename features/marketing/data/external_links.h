#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Openers of a lead's telephone and web links in the system's own applications. Both answer whether a link
// was handed over; a failure of the launcher is reported and answers false. Only http, https, tel and mailto
// links are ever handed over.

// "tel:" followed by the phone's dialable number (its digits in ASCII and its "+" signs); a phone without a
// digit answers false at once.
QCoro::Task<bool> launchPhoneCall(QString phone);
// The trimmed link; an empty one answers false at once.
QCoro::Task<bool> launchWebUrl(QString link);

// The maps web service's search link for a query (coordinates "lat,lng" or a place), on the host of the
// "maps_host" setting: "https://HOST/maps/search/?api=1&query=" + the query percent-encoded as one component,
// so a comma reads "%2C" while digits and points stay.
QString mapsSearchLink(const QString& query);
