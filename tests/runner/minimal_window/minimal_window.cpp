// The baseline of the host's start-up benchmark: the smallest Qt Widgets program that shows a window, reporting its
// first painted frame on standard output and leaving right after it.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FirstFrameWindow window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.setGeometry(10, 10, 1280, 720);
    window.show();
    return application.exec();
}
