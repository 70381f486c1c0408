#pragma once
// The tests that every numeric input box applies while the user types in it.
//
// Locale rule: a box reads numbers in the user's locale, QLocale() (the system locale
// unless the program has set a default): its decimal separator, a sign, digits and an
// optional exponent, with leading and trailing blanks allowed as Qt's parsing allows
// them. Group separators are refused, so "1,5" is no number in an English locale and
// 1.5 in a German one, and so are the infinities and not-a-number. Files never go
// through this rule; they are read and written independent of the locale.

#include <optional>

#include <QString>

namespace ui {

// The number the text of a box stands for under the locale rule; nothing when it
// stands for none. Stores convert box texts with it so that they agree with the tests.
std::optional<double> EntryNumber(const QString& text);

// A number under the locale rule, or exactly "." or exactly "-" so that a number can
// be typed from its first key. The empty text is no number (emptying it again changes
// nothing).
bool IsNumericEntry(const QString& text);

// The number with which the text begins, read with "." as the decimal point whatever
// the locale, after any leading blanks; 0 when the text begins with no number. An
// exponent beyond the range of a double gives an infinity or 0.
double LeadingNumber(const QString& text);

// IsNumericEntry, and the number with which the text begins is at least 0.
bool IsNonNegativeEntry(const QString& text);

}  // namespace ui
