#pragma once

#include <QString>

#include <ostream>

// Lets a failed expectation on a QString print the text itself instead of its bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
