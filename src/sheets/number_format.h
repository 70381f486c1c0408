#pragma once
// Number formats as the listings use them: "General", "0", "0.0" ... "0.0000",
// "0.00E+00", "0.0%" (and the same shapes with other digit counts). Any other format text
// shows as General. Rounding is half away from zero on the value's 15 significant digits,
// which is what a spreadsheet shows (2.675 under "0.00" shows 2.68).

#include <optional>
#include <string>
#include <string_view>

namespace sheets {

inline constexpr std::string_view kGeneral = "General";

// The text of value under format. Negative values keep their sign even when they round
// to zero ("-0.0"), as a spreadsheet shows them.
std::string FormatNumber(double value, std::string_view format);

// As FormatNumber, fitted into width characters the way a spreadsheet fits a column:
// General drops digits (and goes to exponent form) until it fits; any other format that
// does not fit, and General that cannot, shows as width '#' characters.
std::string FormatNumberToWidth(double value, std::string_view format, int width);

// The double a cell holds for a 32-bit value: that of its shortest decimal text, so
// 0.1f is stored as 0.1 and not as 0.100000001490116.
double StoredFromFloat(float value);

// Text as a number the way a cell's text converts: blanks around it and a leading "+"
// allowed, "." the decimal point, no infinity or not-a-number.
std::optional<double> ParseNumber(std::string_view text);

// Text that only groups thousands with ".": blanks around it, an optional "+" or "-", 1
// to 3 digits not starting with 0, and one or more groups of "." and three digits
// ("1.000", "-12.500"). ParseNumber reads it as a decimal ("1.000" is 1), but where the
// user's locale groups thousands with "." it stands for a whole number.
bool IsDotGroupedWhole(std::string_view text);

}  // namespace sheets
