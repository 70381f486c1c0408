/*
 * Checks FitsField and OutOfRangeMessage. FitsField tells whether a double can be stored in a
 * field of each FieldKind, with rounding allowed but no change of range. OutOfRangeMessage names
 * each kind's range using the decimal point the caller passes. The last loop ties the two together
 * by checking that both ends a message names fit.
 */
#include "case/field_range.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using casemodel::FieldKind;

// The edges of each kind, where a store would change the number instead of rounding it.
TEST(FieldRange, NumbersAtTheEdgesOfEachKind) {
  const double largest = std::numeric_limits<float>::max();
  // At the top of the float range the spacing is 2^104, so this is the midpoint above the largest
  // float, which round-to-nearest-even sends to infinity; the next double below it rounds back to
  // the largest float.
  const double overflow = largest + std::ldexp(1.0, 103);  // rounds to an infinity as a float
  struct Case {
    double number;
    bool real, nonNegativeReal, integer, nonNegativeInteger;
  };
  // Integer kinds round half away from zero before the check against -32768..32767, while the
  // non-negative kinds test the unrounded number, so -0.4 is a valid Integer but not a
  // NonNegativeInteger and -0.0 passes all four; infinity and NaN fit no kind.
  const std::vector<Case> cases = {
      {0, true, true, true, true},
      {-0.0, true, true, true, true},
      {1.5, true, true, true, true},
      {-1.5, true, false, true, false},
      {1e-50, true, true, true, true},  // becomes 0 or a denormal: rounding, not range
      {largest, true, true, false, false},
      {3.4028235e38, true, true, false, false},  // the bound the message names
      {std::nextafter(overflow, 0.0), true, true, false, false},
      {overflow, false, false, false, false},
      {-overflow, false, false, false, false},
      {1e39, false, false, false, false},
      {1.7e308, false, false, false, false},
      {32767, true, true, true, true},
      {32767.49, true, true, true, true},
      {32767.5, true, true, false, false},  // rounds away from 0 to 32768
      {40000, true, true, false, false},
      {-32768, true, false, true, false},
      {-32768.49, true, false, true, false},
      {-32768.5, true, false, false, false},
      {-0.4, true, false, true, false},
      {std::numeric_limits<double>::infinity(), false, false, false, false},
      {std::nan(""), false, false, false, false},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE adds the number to any failure, since one loop checks every case.
    SCOPED_TRACE(c.number);
    EXPECT_EQ(casemodel::FitsField(c.number, FieldKind::Real), c.real);
    EXPECT_EQ(casemodel::FitsField(c.number, FieldKind::NonNegativeReal), c.nonNegativeReal);
    EXPECT_EQ(casemodel::FitsField(c.number, FieldKind::Integer), c.integer);
    EXPECT_EQ(casemodel::FitsField(c.number, FieldKind::NonNegativeInteger), c.nonNegativeInteger);
  }
}

TEST(FieldRange, MessagesNameTheRangeOfTheKindWithTheCallersDecimalPoint) {
  struct Case {
    FieldKind kind;
    const char* decimalPoint;
    const char* message;
  };
  const std::vector<Case> cases = {
      {FieldKind::Real, ".", "Value Out of Range: Enter a Number from -3.4028235E+38 to 3.4028235E+38"},
      {FieldKind::NonNegativeReal, ".", "Value Out of Range: Enter a Number from 0 to 3.4028235E+38"},
      {FieldKind::Integer, ".", "Value Out of Range: Enter a Whole Number from -32768 to 32767"},
      {FieldKind::NonNegativeInteger, ".", "Value Out of Range: Enter a Whole Number from 0 to 32767"},
      {FieldKind::Real, ",", "Value Out of Range: Enter a Number from -3,4028235E+38 to 3,4028235E+38"},
      {FieldKind::NonNegativeReal, ",", "Value Out of Range: Enter a Number from 0 to 3,4028235E+38"},
      {FieldKind::Integer, ",", "Value Out of Range: Enter a Whole Number from -32768 to 32767"},
      {FieldKind::NonNegativeReal, "\u066b", "Value Out of Range: Enter a Number from 0 to 3\u066b4028235E+38"},
  };
  // Integer messages contain no decimal point, so the ',' case for Integer reads the same as the
  // '.' one.
  for (const Case& c : cases) EXPECT_EQ(casemodel::OutOfRangeMessage(c.kind, c.decimalPoint), c.message);
  // Both ends of every range that a message names fit it.
  for (const FieldKind kind :
       {FieldKind::Real, FieldKind::NonNegativeReal, FieldKind::Integer, FieldKind::NonNegativeInteger}) {
    const bool integer = kind == FieldKind::Integer || kind == FieldKind::NonNegativeInteger;
    const double high = integer ? 32767 : 3.4028235e38;
    // Non-negative kinds name 0 as the low end, whether integer or real.
    const double low = casemodel::IsNonNegativeField(kind) ? 0 : integer ? -32768 : -3.4028235e38;
    EXPECT_TRUE(casemodel::FitsField(low, kind));
    EXPECT_TRUE(casemodel::FitsField(high, kind));
  }
}

}  // namespace
