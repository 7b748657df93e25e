#pragma once

#include "core/network/transport_error.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class ConnectivityMonitor;
class Geolocation;
struct TransportOptions;

// The services that need Qt Network, Qt Positioning or rlottie: the HTTP exchange, pictures from the server, the
// connectivity watch, the device's position and the vector animations. None of them is needed for the first frame,
// and loading those libraries and the ones they bring (Kerberos, the proxy resolver) cost milliseconds of the
// start, so the application's bundle ships them in a library of their own (libtrellon_services.so beside app.so)
// that is opened the first time one of them is asked for. Every other program links them in.

// A network client for prepared requests: sends one and gives the reply of a status from 200 to 299; every other
// outcome throws a TransportError. Several requests may be under way at once.
class HttpExchange {
  public:
    virtual ~HttpExchange() = default;
    virtual QCoro::Task<ApiReply> send(SentRequest request) = 0;
};

// One vector animation read from its file.
class VectorAnimation {
  public:
    virtual ~VectorAnimation() = default;
    virtual int frameCount() const = 0;
    virtual double frameRate() const = 0;
    // Draws one frame over the whole of image (ARGB32, premultiplied).
    virtual void render(int frame, QImage& image) = 0;
};

struct ServiceLibrary {
    // A client of its own with these limits and certificate rule.
    std::unique_ptr<HttpExchange> (*httpExchange)(const TransportOptions& options);
    // The bytes of a picture through the one disk-cached client of all pictures, at most maxBytes of them; none
    // when it could not be fetched.
    QCoro::Task<std::optional<QByteArray>> (*fetchPicture)(QUrl url, qint64 maxBytes);
    // The application's connectivity: whether the server at origin answers, with the system's network state as
    // its hint.
    std::shared_ptr<ConnectivityMonitor> (*serverConnectivity)(QUrl origin);
    // The device's position through the system's position source.
    std::shared_ptr<Geolocation> (*geolocation)();
    // The animation in the file, or none when it cannot be read.
    std::unique_ptr<VectorAnimation> (*loadAnimation)(const QString& path);
};

// The services, opened on the first call; null when they cannot be (the reason is logged once).
const ServiceLibrary* serviceLibrary();

// The library's one exported entry.
inline constexpr const char kServiceLibraryEntry[] = "trellonServiceLibrary";
inline constexpr const char kServiceLibraryFile[] = "libtrellon_services.so";
