#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QUrl>

#include <optional>

// The bytes of a picture from the server, at most maxBytes of them, through the one client of all pictures, whose
// disk cache of 100 MB in the user's cache folder makes a picture load once; none when the exchange failed.
// Redirects are followed unless they lead from https to http.
QCoro::Task<std::optional<QByteArray>> fetchPicture(QUrl url, qint64 maxBytes);
