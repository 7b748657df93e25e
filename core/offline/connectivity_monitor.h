#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// One kind of connection the device has; `none` alone means no connection at all.
enum class ConnectivityResult { bluetooth, wifi, ethernet, mobile, none, vpn, other };

// True unless the list contains `none`.
bool hasConnection(const QList<ConnectivityResult>& results);
// "ConnectivityResult.wifi", ...
QString connectivityResultText(ConnectivityResult result);

// The device's connectivity service: the current kinds of connection, and a signal on every change. The
// application installs the platform's implementation; tests install a switch.
class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    virtual QCoro::Task<QList<ConnectivityResult>> checkConnectivity() = 0;

    // The installed monitor; without one, a monitor that always reports a connection and never changes, so that
    // requests are tried and fail on their own.
    static std::shared_ptr<ConnectivityMonitor> installed();
    static void install(std::shared_ptr<ConnectivityMonitor> monitor);
    // Installs the monitor that make gives on the first question; none from it means the default above.
    static void installLater(std::function<std::shared_ptr<ConnectivityMonitor>()> make);

    // A request could not connect to the server. A monitor that watches the server itself asks it again now;
    // the others ignore it.
    virtual void requestFailedToConnect() {}
    // Tells the installed monitor, if there is one.
    static void reportFailedConnection();

signals:
    void connectivityChanged(const QList<ConnectivityResult>& results);

protected:
    // Called whenever connectivityChanged gains a listener: a monitor that watches only while someone listens
    // starts watching here (and ignores the calls after the first).
    virtual void listenerConnected() {}

private:
    void connectNotify(const QMetaMethod& signal) final;
};
