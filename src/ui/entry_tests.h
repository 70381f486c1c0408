#pragma once
// The tests that every numeric input box applies while the user types in it.
//
// Box syntax, the same in every locale: leading and trailing blanks, an optional sign,
// digits with at most one decimal separator (the user's locale's, QLocale(): "1,5" is
// no number in an English locale and 1.5 in a German one), at least one digit, and an
// optional exponent "e" or "E" with an optional sign and digits, whatever exponent
// symbol the locale itself would write. No group separators, no infinities, no
// not-a-number. The editors show numbers in this syntax, so a shown text always passes
// the test it is read back with. Files never go through it; they are read and written
// independent of the locale.

#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "case/field_range.h"

namespace ui {

// The number the text of a box stands for in the box syntax; nothing when it
// stands for none. Stores convert box texts with it so that they agree with the tests.
std::optional<double> EntryNumber(const QString& text);
// The same with separator in place of the locale's decimal separator; the signs stay
// the locale's.
std::optional<double> EntryNumber(const QString& text, const QString& separator);

// A number in the box syntax; exactly "." or exactly "-"; or a number followed by an
// exponent still being typed ("1e", "1e-", "2.5E+"): so that a number can be typed
// from its first key to its last. The empty text is no number (emptying it again
// changes nothing).
bool IsNumericEntry(const QString& text);

// A number followed by "e" or "E" and perhaps a sign, with no exponent digits yet: a
// box holding it is not left until the exponent is completed or deleted.
bool IsUnfinishedExponent(const QString& text);

// The number in the box syntax with which the text begins, after any leading blanks; 0
// when the text begins with no number. An "e" without digits is not part of it; an
// exponent beyond the range of a double gives an infinity or 0.
double LeadingNumber(const QString& text);

// IsNumericEntry, and the number with which the text begins is at least 0.
bool IsNonNegativeEntry(const QString& text);

// False when the text is a number (EntryNumber) that a field of that kind cannot hold
// ("1e39" for a real, "40000" for a 16-bit one); any other text is the entry tests'
// and the stores' concern, not the range's.
bool EntryFits(const QString& text, casemodel::FieldKind field);

// The decimal separator of the box syntax in the present locale, as UTF-8.
std::string BoxDecimalPoint();

// A number's text with "." as its decimal point (and no group separators), with
// decimalPoint in place of the ".".
std::string WithDecimalPoint(std::string plain, const std::string& decimalPoint);

// A number written with ASCII digits and "." as its decimal point in the box syntax of
// the present locale: the point becomes the locale's separator ("0.2" is "0,2" in a
// German locale), as the editors show their numbers. A window fills a numeric box with
// it, so that the text it puts there passes the box's own test.
QString BoxNumberText(std::string_view plain);

// The refusal of a number that a field of that kind cannot hold, its limits in the box
// syntax (casemodel::OutOfRangeMessage).
std::string OutOfRangeMessage(casemodel::FieldKind field);

}  // namespace ui
