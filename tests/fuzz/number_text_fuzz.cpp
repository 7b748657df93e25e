// The number and amount texts. The input is read twice: as the text a reply holds where a number belongs (it
// must read as the number it spells, or not at all), and as the bits of a double and an integer that every
// formatter must write whole.
#include "core/l10n/number_text.h"
#include "core/models/json_io.h"
#include "tests/fuzz/fuzz_support.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "[+|-]digits": the only form an integer field reads.
bool integerForm(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (const char c : text) {
        if (!isDigit(c)) return false;
    }
    return true;
}

void checkFormatters(double value) {
    const QString amount = groupedAmountText(value);
    FUZZ_CHECK(!amount.isEmpty() && amount.size() <= 1 + 309 + 102);
    for (qsizetype i = 0; i < amount.size(); ++i) {
        const QChar c = amount.at(i);
        FUZZ_CHECK(c.isDigit() || c == u',' || (i == 0 && c == u'-'));
    }
    if (std::isfinite(value) && std::fabs(value) < 9e15) {
        // Below 2^53 every whole number is exact: the text without commas is the rounded value.
        const std::string plain = QString(amount).remove(u',').toStdString();
        long long parsed = 0;
        std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
        FUZZ_CHECK(static_cast<double>(parsed) == (std::round(value) == 0.0 ? 0.0 : std::round(value)));
    }

    const QString shortest = shortestRealText(value);
    if (std::isfinite(value)) {
        FUZZ_CHECK(jsonio::parseReal(shortest.toStdString()) == value);
        const QString one = oneDecimalText(value);
        const qsizetype point = one.indexOf(u'.');
        FUZZ_CHECK(point > 0 && point == one.size() - 2);
        FUZZ_CHECK(jsonio::parseReal(one.toStdString()).has_value());
    }
    const QString both = coordinatesText(value, -value);
    FUZZ_CHECK(both.count(u',') == 1);
    if (std::isfinite(value)) FUZZ_CHECK(!both.contains(u'e'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto integer = jsonio::parseInteger(text)) {
        FUZZ_CHECK(integerForm(text));
        std::string_view digits = text;
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        long long expected = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        FUZZ_CHECK(*integer == expected);
    }
    if (const auto real = jsonio::parseReal(text)) {
        FUZZ_CHECK(std::isfinite(*real));
        FUZZ_CHECK(text.find_first_of("iInN") == std::string_view::npos);
        FUZZ_CHECK(text.size() < 2 || !((text[0] == '+' || text[0] == '-') && (text[1] == '+' || text[1] == '-')));
        checkFormatters(*real);
    }

    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        checkFormatters(value);
        checkFormatters(std::nextafter(value, 0.0));
    }
    if (size >= sizeof(qint64)) {
        qint64 integer = 0;
        std::memcpy(&integer, data, sizeof integer);
        checkFormatters(static_cast<double>(integer));
        FUZZ_CHECK(jsonio::parseInteger(QString::number(integer).toStdString()) == integer);
    }
    return 0;
}
