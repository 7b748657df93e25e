#pragma once

#include <QString>

// A library shipped beside the library (or program) that holds `anchor`, opened at run time rather than linked, so
// that what it brings with it is loaded only when it is first needed. Gives the address of its exported entry, or
// null when the library or the entry cannot be found; `failure` then says why.
void* sideLibraryEntry(const void* anchor, const char* fileName, const char* entryName, QString* failure = nullptr);
