#pragma once

#include <QString>

// The full path of a file in the application's asset folder, e.g. assetPath("animations/success_check.json").
// The folder is TRELLON_SOURCE_DIR/assets when that variable is set (tests and tools run from the source tree),
// else the asset folder inside the bundle's "data" folder beside app.so ("kestrel_assets" or "assets").
QString assetPath(const QString& relative);

// The asset folder itself, without a trailing "/".
QString assetRoot();
