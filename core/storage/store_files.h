#pragma once

#include <QString>

#include <functional>

// The file steps of replacing a damaged store file: each says whether it worked and none throws, so that the
// caller decides what a failed step leaves behind. A move never replaces a file already at its target.
namespace StoreFiles {

bool exists(const QString& path);
bool moveTo(const QString& from, const QString& to);
// True when the file is gone afterwards, also when there was none.
bool remove(const QString& path);
bool copy(const QString& from, const QString& to);
// Writes the file's contents, or a folder's entries, through to the disk.
bool sync(const QString& path);
bool syncFolder(const QString& folder);
// A named step of the caller's own, passed only through the gate.
bool step(const char* name, const QString& path);

// Asked before each step with its name ("move", "remove", "copy", "sync", "sync-folder", or the caller's own) and its path; a gate
// that answers false fails the step. Only tests install one, to fail or stop a chosen step.
using Gate = std::function<bool(const char* step, const QString& path)>;
void setGateForTesting(Gate gate);

}  // namespace StoreFiles
