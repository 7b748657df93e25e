#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The camera lives in a library of its own beside the plug-in library (libtrellon_camera.so): Qt Multimedia and
// the sound libraries it brings are loaded the first time a picture is asked for, not on the way to the first
// frame.
struct CameraShot {
    std::optional<QString> path;  // the picture's file
    QString failure;              // why there is none; empty when the path is set
};

struct CameraLibrary {
    // Whether the system has a camera.
    bool (*hasCamera)();
    // One still: from a rear camera where one is asked for and the system tells one, else the default camera; the
    // quality from 0 to 100.
    QCoro::Task<CameraShot> (*captureStill)(bool preferRearCamera, int quality);
};

// The library's one exported entry.
inline constexpr const char kCameraLibraryEntry[] = "trellonCameraLibrary";
inline constexpr const char kCameraLibraryFile[] = "libtrellon_camera.so";
