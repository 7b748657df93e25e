#include "core/l10n/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

QString groupedAmountText(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    double rounded = std::round(value);
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    char digits[64];
    const int n = std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
    std::string grouped;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    if (rounded < 0) grouped.insert(grouped.begin(), '-');
    return QString::fromStdString(grouped);
}

QString shortestRealText(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    // Plain notation up to 1e21, as the other clients of the service write numbers; the exponent beyond.
    const double magnitude = std::fabs(value);
    const auto format = magnitude != 0.0 && (magnitude >= 1e21 || magnitude < 1e-6) ? std::chars_format::scientific
                                                                                     : std::chars_format::fixed;
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    if (const auto e = text.find('e'); e != std::string::npos && text[e + 1] != '-' && text[e + 1] != '+') {
        text.insert(e + 1, "+");
    }
    return QString::fromStdString(text);
}

namespace {

QString coordinateText(double value) {
    if (!std::isfinite(value)) return shortestRealText(value);
    if (value == 0.0) value = 0.0;  // no "-0.0"
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find('.') == std::string::npos) text += ".0";
    return QString::fromStdString(text);
}

}  // namespace

QString coordinatesText(double latitude, double longitude) {
    return coordinateText(latitude) + QLatin1Char(',') + coordinateText(longitude);
}

QString oneDecimalText(double value) {
    if (!std::isfinite(value)) return shortestRealText(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return QString::fromLatin1(buffer);
}
