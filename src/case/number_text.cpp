#include "case/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace casemodel {

std::string FormatInteger(int value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatReal(Real value) {
  // to_chars without a format gives the shortest text that round-trips the float,
  // in fixed or exponent form, whichever is shorter; it never consults the locale.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool ParseInteger(std::string_view text, Int& value) {
  if (text.empty()) return false;
  Int parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool ParseReal(std::string_view text, Real& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  Real parsed = 0;
  const auto result = std::from_chars(first, last, parsed);
  if (result.ptr != last) return false;
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range is either too large (a failure) or too small for a 32-bit real,
    // which rounds to a zero of the same sign.
    double wide = 0;
    const auto retry = std::from_chars(first, last, wide);
    if (retry.ptr != last) return false;
    if (retry.ec == std::errc::result_out_of_range) {
      // Beyond a double too: a negative exponent means too small.
      const std::string_view digits(first, text.size());
      const auto e = digits.find_last_of("eE");
      if (e == std::string_view::npos || e + 1 >= digits.size() || digits[e + 1] != '-') return false;
      wide = digits.front() == '-' ? -0.0 : 0.0;
    } else if (retry.ec != std::errc() || std::fabs(wide) >= 1) {
      return false;
    }
    parsed = std::signbit(wide) ? -0.0f : 0.0f;
  } else if (result.ec != std::errc() || !std::isfinite(parsed)) {
    // from_chars also takes "nan", "inf" and "infinity" in any letter case: a case
    // holds finite numbers only.
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace casemodel
