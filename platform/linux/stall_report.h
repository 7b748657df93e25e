#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// A test and benchmark hook of the host: once the first frame is out, every stretch longer than `threshold` in
// which the GUI thread handled no timer (it was busy, or blocked) is written to standard output as
// "stall: <ms> ms at <ms since the first frame>". A heartbeat timer on the GUI thread marks each turn of the
// event loop; the gap between two beats, less the beat's own period, is how long the window could not move.
class StallReport : public QObject {
    Q_OBJECT
public:
    explicit StallReport(int thresholdMs, QObject* parent = nullptr);

private:
    void beat();

    int m_threshold;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    QTimer m_beat;
};
