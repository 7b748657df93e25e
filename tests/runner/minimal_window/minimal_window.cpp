// The baseline of the host's start-up benchmark: the smallest Qt Widgets program that shows a window, reporting its
// first painted frame on standard output and leaving right after it.
#include "tests/runner/minimal_window/first_frame_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FirstFrameWindow window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.setGeometry(10, 10, 1280, 720);
    window.show();
    return application.exec();
}
