#pragma once

class QWidget;

// The pages that show the workspace's texts themselves (the Command Center, the pipeline board, the car
// inventory, the ambassador hub) mark themselves. A sheet or dialog opened over such a page leaves the texts of
// its operations to that page's watch; over any other page it shows its outcome itself, so that every outcome
// shows once.
void markShowsWorkspaceTexts(QWidget* page);
// Whether the page beneath the sheet or dialog holding widget shows the workspace's texts.
bool pageBeneathShowsWorkspaceTexts(const QWidget* widget);
