#pragma once
// What a numeric field of the case can hold: a 32-bit real or a 16-bit whole number,
// with or without negative values. A box's number that its field cannot hold is refused
// before it is stored, never changed into another one.

#include <string>

namespace casemodel {

enum class FieldKind {
  Real,                // any 32-bit real
  NonNegativeReal,     // a 32-bit real of at least 0
  Integer,             // a 16-bit whole number, rounded to the nearest one when stored
  NonNegativeInteger,  // the same, at least 0
};

bool IsNonNegativeField(FieldKind kind);

// True when a field of that kind stores number without changing it beyond the rounding
// of its type: a real whose magnitude rounds to a finite 32-bit real; a number that,
// rounded to the nearest whole number (halves away from 0), lies in -32768..32767; and
// not below 0 for the non-negative kinds (-0 is 0).
bool FitsField(double number, FieldKind kind);

// The refusal of a number that does not fit, naming the range of the kind:
// "Value Out of Range: Enter a Number from -3.4028235E+38 to 3.4028235E+38", with
// decimalPoint in place of the "." (the boxes' separator, which the caller knows), so
// that a limit typed back into the box is read as that limit.
std::string OutOfRangeMessage(FieldKind kind, const std::string& decimalPoint);

}  // namespace casemodel
