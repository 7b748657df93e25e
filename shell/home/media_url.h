#pragma once

#include <QString>

#include <optional>

// The loadable address of a media path from the server: none for an absent or empty path, a path starting with
// "http" as it is, anything else appended unchanged to the server origin (its trailing "/" removed).
std::optional<QString> resolveMediaUrl(const std::optional<QString>& path);
std::optional<QString> resolveMediaUrl(const std::optional<QString>& path, QString serverOrigin);
