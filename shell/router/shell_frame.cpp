/*
 * Keeps one process-wide frame factory and falls back to plainShellFrame while that is empty, so
 * installedShellFrame always returns something callable.
 */
#include "shell/router/shell_frame.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

ShellFrameFactory& shellFrameSlot() {
    static ShellFrameFactory factory;
    return factory;
}

}  // namespace

void installShellFrame(ShellFrameFactory factory) { shellFrameSlot() = std::move(factory); }

ShellFrameFactory installedShellFrame() { return shellFrameSlot() ? shellFrameSlot() : ShellFrameFactory(&plainShellFrame); }

QWidget* plainShellFrame(QWidget* page, const QString& location, QWidget* parent) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("ShellFrame"));
    frame->setProperty("location", location);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adding the page to the layout makes it a child of frame, so destroying the frame destroys
    // the page too.
    layout->addWidget(page);
    return frame;
}
