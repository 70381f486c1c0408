/*
 * Turns a double into the text a cell shows under a small set of number formats, and reads cell
 * text back as a number. FormatNumber first reduces the magnitude to a Decimal of 15 significant
 * digits with ToDecimal, then asks ParseShape whether the format is fixed, percent or exponent;
 * any other text goes to General. All rounding works on that digit string rather than on the
 * double, so halves are decided on the digits a user sees. Sign puts the minus back last, from the
 * original value. FormatNumberToWidth reuses General with less room before it falls back to '#'
 * fill.
 */
#include "sheets/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace sheets {

namespace {

// A non-negative decimal: value = 0.d1d2d3... x 10^point, digits without leading zeros.
// Empty digits mean zero.
struct Decimal {
  std::string digits;
  // Where the decimal point sits relative to digits[0]. For example, 0.05 becomes digits
  // "500000000000000" with point -1, and 123.4 has point 3. Digits may carry trailing zeros.
  int point = 0;

  // Positions outside the string read as '0'. This lets Fixed pad past the last digit and show
  // integer places beyond the 15 stored ones, for example 1e20 with point 21.
  char DigitAt(int position) const {
    return position >= 0 && position < static_cast<int>(digits.size()) ? digits[position] : '0';
  }
  bool IsZero() const { return digits.empty(); }
  // Number of significant digits without trailing zeros.
  int Significant() const {
    // For "123400000000000" this is 4. An all-zero string gives 0, which RoundDigits uses to
    // collapse a rounded-away value to the empty zero.
    size_t end = digits.find_last_not_of('0');
    return end == std::string::npos ? 0 : static_cast<int>(end) + 1;
  }
};

// |value| to 15 significant digits, the precision a spreadsheet shows values with.
Decimal ToDecimal(double value) {
  Decimal d;
  value = std::fabs(value);
  // The sign was dropped by fabs, and Sign adds it back. Zero and non-finite values both give the
  // empty Decimal.
  if (value == 0 || !std::isfinite(value)) return d;
  // to_chars, not printf: the process locale must not change the digits or the point.
  char buffer[40];
  // Precision 14 in scientific form is one digit before the point plus 14 after, which is 15
  // significant digits. For example, 2.675 becomes "2.67500000000000e+00" even though the double
  // lies slightly below 2.675.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  if (ec != std::errc()) return d;
  std::string_view text(buffer, static_cast<size_t>(end - buffer));
  size_t e = text.find('e');
  if (e == std::string_view::npos) return d;
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  std::string_view exponent = text.substr(e + 1);
  // from_chars for integers does not accept a leading '+', so it is stripped.
  if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
  int power = 0;
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), power);
  // The mantissa has one digit before its point, so exponent 0 means point 1.
  d.point = power + 1;
  return d;
}

// Keeps `keep` leading digits, rounding the rest half away from zero.
Decimal RoundDigits(Decimal d, int keep) {
  // When keep reaches or passes the digit count, nothing lies beyond it to round.
  if (d.IsZero() || keep >= static_cast<int>(d.digits.size())) return d;
  // A negative keep means every digit lies below the rounding position. For example, 0.0009 to 2
  // decimals has point -3, so keep is -1 and the result is zero.
  if (keep < 0) return Decimal{};
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      // Every kept digit was 9, so a new leading 1 shifts the point. For example, 9.996 kept to 3
      // digits becomes "1000" with point 2, which is 10.00.
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  // Rounding that leaves only zeros, such as 0.004 to 2 decimals (keep 0, no round-up), turns into
  // the canonical empty zero so that IsZero holds.
  if (d.Significant() == 0) return Decimal{};
  return d;
}

// Digits before the point count toward keep. For 2.675 to 2 decimals, keep is 1 + 2 = 3, digit '5'
// rounds up, and the result is 2.68.
Decimal RoundDecimals(const Decimal& d, int decimals) { return RoundDigits(d, d.point + decimals); }

// Fixed notation with exactly `decimals` places.
std::string Fixed(const Decimal& d, int decimals) {
  std::string text;
  // With point at or below 0 there are no integer digits, so a single "0" leads.
  if (d.IsZero() || d.point <= 0) {
    text = "0";
  } else {
    for (int i = 0; i < d.point; ++i) text += d.DigitAt(i);
  }
  if (decimals > 0) {
    text += '.';
    // For 0.01 (digits "1", point -1) and 2 decimals, this reads positions -1 and 0, giving
    // "0.01".
    for (int i = 0; i < decimals; ++i) text += d.DigitAt(d.point + i);
  }
  return text;
}

std::string ExponentText(int exponent) {
  std::string text = exponent < 0 ? "E-" : "E+";
  std::string digits = std::to_string(std::abs(exponent));
  // The exponent has at least two digits: -5 gives "E-05" and 123 gives "E+123".
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return text + digits;
}

// Scientific notation with `decimals` places in the mantissa, from the unrounded value.
std::string Scientific(const Decimal& exact, int decimals, bool trimZeros) {
  // It keeps decimals + 1 significant digits, meaning the mantissa's leading digit plus its
  // fraction. A carry can raise point: 9.996 with 2 decimals becomes 1.00E+01.
  Decimal d = RoundDigits(exact, decimals + 1);
  int exponent = d.IsZero() ? 0 : d.point - 1;
  std::string text(1, d.IsZero() ? '0' : d.DigitAt(0));
  std::string fraction;
  for (int i = 1; i <= decimals; ++i) fraction += d.DigitAt(i);
  // Only General trims. An explicit "0.00E+00" format keeps its zeros.
  if (trimZeros) {
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  }
  if (!fraction.empty()) text += "." + fraction;
  return text + ExponentText(exponent);
}

std::string TrimFraction(std::string text) {
  // Without a point, trailing zeros are integer digits, for example "100".
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// A format this module knows: digits after the point, percent, exponent.
struct Shape {
  int decimals = 0;
  bool percent = false;
  bool exponent = false;
};

// The accepted forms are "0", or "0." followed by 1 to 30 zeros, each optionally followed by
// exactly "%" or "E+00". "General" and anything else yield nullopt.
std::optional<Shape> ParseShape(std::string_view format) {
  Shape shape;
  if (format.empty() || format.front() != '0') return std::nullopt;
  format.remove_prefix(1);
  if (!format.empty() && format.front() == '.') {
    format.remove_prefix(1);
    while (!format.empty() && format.front() == '0') {
      ++shape.decimals;
      format.remove_prefix(1);
    }
    if (shape.decimals == 0 || shape.decimals > 30) return std::nullopt;
  }
  if (format == "%") {
    shape.percent = true;
  } else if (format == "E+00") {
    shape.exponent = true;
  } else if (!format.empty()) {
    return std::nullopt;
  }
  return shape;
}

// General: up to 10 significant digits in at most 11 characters. Exponent form for
// magnitudes from 1e10 up and below 1e-4, or where fixed form would keep fewer digits
// than the exponent form's six.
std::string General(const Decimal& exact, int maxChars) {
  if (exact.IsZero()) return "0";
  // Rounding to 10 digits comes first so a carry moves the exponent. For example, 9999999999.5
  // becomes point 11 and e 10, which selects exponent form.
  Decimal rounded = RoundDigits(exact, 10);
  int e = rounded.point - 1;
  int need = rounded.Significant();
  if (e >= -4 && e <= 9 && e + 1 <= maxChars) {
    int integerChars = e >= 0 ? e + 1 : 1;
    // The decimal count is bounded both by the 10-digit precision (9 - e) and by the room left
    // after the integer part and the point. For 123.456 with 11 characters, that is min(7, 7) = 7.
    int decimals = std::max(0, std::min(9 - e, maxChars - integerChars - 1));
    // Significant digits the fixed form can show: leading zeros after the point use room.
    int capacity = e >= 0 ? e + 1 + decimals : decimals + e + 1;
    // This counts the mantissa digits an exponent form with a two-digit exponent can hold. With 11
    // characters that is 6, as in "1.23457E+05".
    int sciDigits = std::max(1, maxChars - 5);
    if (capacity >= need || capacity >= std::min(6, sciDigits)) {
      return TrimFraction(Fixed(RoundDecimals(exact, decimals), decimals));
    }
  }
  int exponentChars = std::abs(e) >= 100 ? 5 : 4;
  // At most 5 fraction digits are used, and fewer if the room after the exponent text, the leading
  // digit and the point is smaller. For example, 1234567890123 in 8 characters gives "1.23E+12".
  int decimals = std::max(0, std::min(5, maxChars - exponentChars - 2));
  return Scientific(exact, decimals, true);
}

// The sign is tested on the double, so -0.001 under "0.0" shows "-0.0". A double that is -0.0 is
// not below zero and shows no sign.
std::string Sign(double value, std::string text) { return value < 0 ? "-" + text : text; }

size_t Utf8Length(const std::string& text) {
  size_t n = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each character counts
  // once.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Blanks around a number's text are no part of it.
std::string_view WithoutBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
  if (std::isnan(value)) return "#NUM!";
  if (std::isinf(value)) return "#NUM!";
  Decimal exact = ToDecimal(value);
  auto shape = ParseShape(format);
  if (!shape) return Sign(value, General(exact, 11));
  // The exponent form rounds from the 15-digit value itself, so no earlier rounding is applied.
  if (shape->exponent) return Sign(value, Scientific(exact, shape->decimals, false));
  // Scaling by 100 shifts the decimal point two places, which is exact on the digits and adds no
  // binary multiplication error.
  if (shape->percent && !exact.IsZero()) exact.point += 2;
  std::string text = Fixed(RoundDecimals(exact, shape->decimals), shape->decimals);
  return Sign(value, text) + (shape->percent ? "%" : "");
}

std::string FormatNumberToWidth(double value, std::string_view format, int width) {
  if (width <= 0) return "";
  std::string text = FormatNumber(value, format);
  if (static_cast<int>(Utf8Length(text)) <= width) return text;
  // Only General (any format ParseShape rejects) is refitted with less room. A known shape that
  // overflows goes straight to '#' fill.
  if (!ParseShape(format) && std::isfinite(value)) {
    // One column is reserved for the minus sign.
    int room = value < 0 ? width - 1 : width;
    if (room >= 1) {
      std::string fitted = Sign(value, General(ToDecimal(value), room));
      if (static_cast<int>(fitted.size()) <= width) return fitted;
    }
  }
  return std::string(width, '#');
}

double StoredFromFloat(float value) {
  if (!std::isfinite(value)) return value;
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return value;
  // Starting from the widened float means a failed parse still returns a value near the original.
  double stored = value;
  std::from_chars(buffer, end, stored);
  return stored;
}

std::optional<double> ParseNumber(std::string_view text) {
  text = WithoutBlanks(text);
  // from_chars accepts '-' but not '+', so only '+' is stripped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A partial read such as "1.5x", an out-of-range value, and the "inf" and "nan" that from_chars
  // accepts are all refused.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool IsDotGroupedWhole(std::string_view text) {
  text = WithoutBlanks(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t lead = 0;
  while (lead < text.size() && isDigit(text[lead])) ++lead;
  // The first run of 1 to 3 digits must not start with '0', so "012.000" is refused.
  if (lead < 1 || lead > 3 || text.front() == '0') return false;
  std::string_view groups = text.substr(lead);
  // A plain "123" with no groups does not count.
  if (groups.empty()) return false;
  // Each step consumes '.' and three digits. A leftover shorter than 4 characters fails the final
  // check, so "1.0000" is refused while "12.500" passes.
  for (; groups.size() >= 4; groups.remove_prefix(4)) {
    if (groups[0] != '.' || !isDigit(groups[1]) || !isDigit(groups[2]) || !isDigit(groups[3])) return false;
  }
  return groups.empty();
}

}  // namespace sheets
