#include "case/field_range.h"

#include <cmath>
#include <limits>

#include "case/limits.h"

namespace casemodel {

namespace {

// Magnitudes from here up round to an infinity as 32-bit reals: the largest real plus
// half a unit in its last place, a tie that rounds up as its last digit is odd.
double RealOverflow() {
  const double largest = std::numeric_limits<Real>::max();
  return largest + std::ldexp(1.0, std::numeric_limits<Real>::max_exponent - std::numeric_limits<Real>::digits - 1);
}

static_assert(std::numeric_limits<Int>::min() == -32768 && std::numeric_limits<Int>::max() == 32767,
              "the messages name the 16-bit range");

bool IsInteger(FieldKind kind) { return kind == FieldKind::Integer || kind == FieldKind::NonNegativeInteger; }

}  // namespace

bool IsNonNegativeField(FieldKind kind) {
  return kind == FieldKind::NonNegativeReal || kind == FieldKind::NonNegativeInteger;
}

bool FitsField(double number, FieldKind kind) {
  if (!std::isfinite(number)) return false;
  if (IsNonNegativeField(kind) && number < 0) return false;
  if (!IsInteger(kind)) return std::fabs(number) < RealOverflow();
  const double rounded = std::round(number);
  return rounded >= std::numeric_limits<Int>::min() && rounded <= std::numeric_limits<Int>::max();
}

std::string OutOfRangeMessage(FieldKind kind, const std::string& decimalPoint) {
  const bool nonNegative = IsNonNegativeField(kind);
  if (IsInteger(kind)) {
    return std::string("Value Out of Range: Enter a Whole Number from ") + (nonNegative ? "0" : "-32768") + " to 32767";
  }
  // The largest 32-bit real to 8 significant digits, the fewest that read back as it.
  const std::string largest = "3" + decimalPoint + "4028235E+38";
  return "Value Out of Range: Enter a Number from " + (nonNegative ? std::string("0") : "-" + largest) + " to " +
         largest;
}

}  // namespace casemodel
