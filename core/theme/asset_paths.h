#pragma once

#include <QImage>
#include <QString>

// The full path of a file in the application's asset folder, e.g. assetPath("animations/success_check.json").
// The folder is the one the engine hands over (appHostHooks().assetsPath) when an engine hosts the app; else
// TRELLON_SOURCE_DIR/assets when that variable is set (tests and tools run from the source tree), else the asset
// folder inside the bundle's "data" folder beside app.so ("kestrel_assets" or "assets").
QString assetPath(const QString& relative);

// The asset folder itself, without a trailing "/".
QString assetRoot();

// Decodes a picture of the asset folder in the format its suffix names. Other formats are not tried, so a format
// Qt has built in (PNG) loads without loading and asking each image plug-in first. A null image when the file is
// missing or not in that format.
QImage readAssetImage(const QString& relative);
