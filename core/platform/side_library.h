#pragma once

#include <QString>

// A library shipped beside the library (or program) that holds `anchor`, opened at run time rather than linked, so
// that what it brings with it is loaded only when it is first needed. Gives the address of its exported entry, or
// null when the library or the entry cannot be found; `failure` then says why.
void* sideLibraryEntry(const void* anchor, const char* fileName, const char* entryName, QString* failure = nullptr);

// The table a side library's entry gives (the entry is a `const Table* ()` function), or null with the reason in
// `failure` when the library or its entry is missing or the entry gives none.
template <typename Table>
const Table* sideLibraryTable(const void* anchor, const char* fileName, const char* entryName,
                              QString* failure = nullptr) {
    using Entry = const Table* (*)();
    const auto entry = reinterpret_cast<Entry>(sideLibraryEntry(anchor, fileName, entryName, failure));
    if (!entry) return nullptr;
    const Table* table = entry();
    if (!table && failure) *failure = QStringLiteral("The library's entry gave no table.");
    return table;
}
