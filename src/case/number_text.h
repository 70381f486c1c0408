#pragma once
// Numbers as the case files hold them, the same in every process locale: integers as
// plain digits with a leading "-", reals with "." as the decimal point.

#include <string>
#include <string_view>

#include "case/limits.h"

namespace casemodel {

std::string FormatInteger(int value);

// The shortest decimal text that reads back as the same 32-bit value; very large and
// very small values take an exponent ("1e-30", "3.4e+38"). Not-a-number and the
// infinities come out as "nan", "inf" and "-inf", which ParseReal refuses.
std::string FormatReal(Real value);

// The whole text must be the integer: an optional "-" and digits, within 16 bits.
bool ParseInteger(std::string_view text, Int& value);

// The whole text must be the real: optional "-", digits with or without a point and a
// leading zero, an optional exponent. Not-a-number and the infinities fail in every
// spelling, as does a value beyond the largest 32-bit real; one too small for the
// smallest becomes 0.
bool ParseReal(std::string_view text, Real& value);

}  // namespace casemodel
