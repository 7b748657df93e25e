#pragma once

#include <functional>

// The feature screens, their sheets and their services. Every program but the bundle links them in, and opening
// does nothing there; the bundle's app.so ships them as a library of its own, which it loads on a worker once the
// first frame is out (app/feature_library_loader.cpp). Every way from the shell into a feature (a page of the route
// table, a sheet's opener) calls openFeatureLibrary first, which opens the library at once when it is not open yet,
// or waits for the worker still loading it.
void setFeatureLibraryOpener(std::function<void()> open);
void openFeatureLibrary();
