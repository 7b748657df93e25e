#include "core/l10n/number_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Room for any double in plain notation: the largest has 309 digits before the point and the smallest 1074
// after it, so the exact fixed forms of the extremes fit with their sign, point and digit.
constexpr int kPlainRoom = 1100;

// The digits of a whole number as its shortest exact text gives them, written out in full: 1e70 gives a one and
// seventy zeros, not the binary value's long tail of digits nobody sent.
std::string wholeDigits(double whole) {
    char buffer[32];  // "-1.7976931348623157e+308" is the longest shortest form
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(whole), std::chars_format::scientific);
    if (ec != std::errc()) return "0";
    const std::string text(buffer, end);
    const auto e = text.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') digits.push_back(text[i]);
    }
    const int exponent = std::stoi(text.substr(e + 1));
    // A whole number's shortest form never has more digits than the number itself.
    if (exponent + 1 > static_cast<int>(digits.size())) digits.append(exponent + 1 - digits.size(), '0');
    return digits;
}

}  // namespace

QString groupedAmountText(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    double rounded = std::round(value);
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    const std::string digits = wholeDigits(rounded);
    const std::size_t n = digits.size();
    std::string grouped;
    grouped.reserve(n + n / 3 + 1);
    if (rounded < 0) grouped.push_back('-');
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return QString::fromStdString(grouped);
}

QString wholeNumberText(double value) { return groupedAmountText(value).remove(QLatin1Char(',')); }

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
    char buffer[kPlainRoom];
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
    char buffer[kPlainRoom];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    if (ec != std::errc()) return shortestRealText(value);
    const QString text = QString::fromLatin1(buffer, end - buffer);
    return text == QLatin1String("-0.0") ? QStringLiteral("0.0") : text;  // no "-0.0"
}
