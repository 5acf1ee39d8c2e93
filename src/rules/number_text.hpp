#pragma once

#include <string>
#include <string_view>

namespace kestrano {

// Adds one to a text of decimal digits in place; true when it carried out of
// the first digit (every digit was 9 and is now 0).
bool addOne(std::string& digits);

// The text of a number with `digits` significant digits: a sign position in
// front ("-" or a blank) and a blank behind, as on the screen and the printer.
std::string numberText(double value, int digits);

// The same without the sign blank and the trailing blank, as in the files.
std::string fileNumberText(double value);

// The leading decimal number of a text (optional sign, digits, optional point
// and digits, optional exponent E/e/D/d): its characters with D written as E,
// or an empty text when the text does not begin with a number.
std::string leadingNumberText(std::string_view text);

// The value of the leading number, 0 when there is none.
double leadingNumber(std::string_view text);

// The same, as the nearest single-precision value (beyond the range, the
// largest finite value of the sign).
float leadingSingle(std::string_view text);

}  // namespace kestrano
