#pragma once

#include <QString>

// Number forms of the money and percentage texts. All three write Western digits in both languages, so they
// read the same inside Arabic text (wrap them in ltr() there).

// Rounded to a whole number (halves away from zero) and grouped by threes with commas: 1234567.5 gives
// "1,234,568", -0.4 gives "0". Past 2^53 the digits are those of the shortest text that reads back to the
// value, written out in full (1e70 gives a one and seventy zeros in groups); NaN and infinities give "0".
QString groupedAmountText(double value);
// The same whole number without the grouping commas: 1250.4 gives "1250".
QString wholeNumberText(double value);

// The shortest decimal text that reads back to the same value, with at least one digit after the point:
// 40 gives "40.0", 12.5 gives "12.5", 0.1 gives "0.1". Very large or small values keep their exponent ("1e+21").
QString shortestRealText(double value);

// A position as every form sends it: "latitude,longitude", each the shortest plain decimal that reads back to
// the same value, with at least one digit after the point and never an exponent: (15, 44.2075) gives
// "15.0,44.2075", (0.00005, -0.5) gives "0.00005,-0.5".
QString coordinatesText(double latitude, double longitude);

// Exactly one digit after the point: 12.46 gives "12.5", 7 gives "7.0", -0.04 gives "0.0"; every digit of a
// huge value is written out.
QString oneDecimalText(double value);
