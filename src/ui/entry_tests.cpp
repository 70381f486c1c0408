#include "ui/entry_tests.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <QLocale>

namespace ui {

std::optional<double> EntryNumber(const QString& text) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = locale.toDouble(text, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsNumericEntry(const QString& text) {
  return text == QLatin1String(".") || text == QLatin1String("-") || EntryNumber(text).has_value();
}

double LeadingNumber(const QString& text) {
  // Collect the longest prefix of the form [sign] digits [. digits] [e [sign] digits].
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && text[i].isSpace()) ++i;
  std::string number;
  auto isDigit = [&](qsizetype k) { return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9'); };
  auto takeDigits = [&](std::string& into) {
    int count = 0;
    for (; isDigit(i); ++i, ++count) into += static_cast<char>(text[i].unicode());
    return count;
  };

  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  int digits = takeDigits(number);
  if (i < n && text[i] == QLatin1Char('.')) {
    number += '.';
    ++i;
    digits += takeDigits(number);
  }
  if (digits == 0) return 0.0;

  bool exponentNegative = false;
  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    qsizetype k = i + 1;
    std::string exponent = "e";
    if (k < n && (text[k] == QLatin1Char('-') || text[k] == QLatin1Char('+'))) {
      exponentNegative = text[k] == QLatin1Char('-');
      if (exponentNegative) exponent += '-';
      ++k;
    }
    if (isDigit(k)) {  // an "e" without digits is not part of the number
      i = k;
      takeDigits(exponent);
      number += exponent;
    }
  }

  double magnitude = 0.0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), magnitude);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    magnitude = exponentNegative ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -magnitude : magnitude;
}

bool IsNonNegativeEntry(const QString& text) {
  return IsNumericEntry(text) && LeadingNumber(text) >= 0;
}

}  // namespace ui
