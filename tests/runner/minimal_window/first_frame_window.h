#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// The window of the start-up benchmark's baselines: reports its first painted frame on standard output and ends the
// program right after it.
class FirstFrameWindow : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        if (m_reported) return;
        m_reported = true;
        std::printf("first frame\n");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

  private:
    bool m_reported = false;
};
