#include "ui/entry_tests.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <QLocale>

namespace ui {

namespace {

enum class Form {
  None,                // no number, nor the start of one that ends in an exponent
  Number,              // a whole number
  UnfinishedExponent,  // a number followed by "e" or "E" and perhaps a sign
};

struct Scan {
  Form form = Form::None;
  std::string plain;  // the number in "." syntax for from_chars, its sign included
  bool exponentNegative = false;
};

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads the box syntax from position i on: [sign] digits [separator digits] [e [sign]
// digits], at least one digit before the exponent, the signs the locale's or ASCII.
// whole asks that nothing but blanks follows; otherwise the scan stops where the number
// stops, and an "e" without digits is not part of it.
Scan ScanNumber(const QString& text, bool whole, const QString& separator = QLocale().decimalPoint()) {
  const QLocale locale;
  const QString minus = locale.negativeSign();
  const QString plus = locale.positiveSign();
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && text[i].isSpace()) ++i;

  Scan scan;
  auto takeSign = [&](std::string& into) {
    if (i >= n) return false;
    if (text[i] == QLatin1Char('-') || text.mid(i).startsWith(minus)) {
      into += '-';
      i += text[i] == QLatin1Char('-') ? 1 : minus.size();
      return true;
    }
    if (text[i] == QLatin1Char('+') || text.mid(i).startsWith(plus)) {
      i += text[i] == QLatin1Char('+') ? 1 : plus.size();
      return true;
    }
    return false;
  };
  auto takeDigits = [&](std::string& into) {
    int count = 0;
    for (; i < n && IsDigit(text[i]); ++i, ++count) into += static_cast<char>(text[i].unicode());
    return count;
  };
  auto restIsBlank = [&] {
    for (qsizetype k = i; k < n; ++k) {
      if (!text[k].isSpace()) return false;
    }
    return true;
  };

  takeSign(scan.plain);
  int digits = takeDigits(scan.plain);
  if (!separator.isEmpty() && text.mid(i).startsWith(separator)) {
    scan.plain += '.';
    i += separator.size();
    digits += takeDigits(scan.plain);
  }
  if (digits == 0) return {};

  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    const qsizetype exponentStart = i;
    ++i;
    std::string exponent = "e";
    takeSign(exponent);
    if (takeDigits(exponent) > 0) {
      scan.plain += exponent;
      scan.exponentNegative = exponent.size() > 1 && exponent[1] == '-';
    } else if (whole) {
      scan.form = i == n ? Form::UnfinishedExponent : Form::None;
      return scan;
    } else {
      i = exponentStart;
    }
  }
  if (whole && !restIsBlank()) return {};
  scan.form = Form::Number;
  return scan;
}

// The value of a scanned number; an exponent beyond the range of a double gives an
// infinity, or 0 for a negative one.
double ValueOf(const Scan& scan) {
  double magnitude = 0.0;
  const bool negative = !scan.plain.empty() && scan.plain[0] == '-';
  const char* begin = scan.plain.data() + (negative ? 1 : 0);
  const auto [end, ec] = std::from_chars(begin, scan.plain.data() + scan.plain.size(), magnitude);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    magnitude = scan.exponentNegative ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace

std::optional<double> EntryNumber(const QString& text) { return EntryNumber(text, QLocale().decimalPoint()); }

std::optional<double> EntryNumber(const QString& text, const QString& separator) {
  const Scan scan = ScanNumber(text, true, separator);
  if (scan.form != Form::Number) return std::nullopt;
  const double value = ValueOf(scan);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

bool IsUnfinishedExponent(const QString& text) { return ScanNumber(text, true).form == Form::UnfinishedExponent; }

bool IsNumericEntry(const QString& text) {
  if (text == QLatin1String(".") || text == QLatin1String("-")) return true;
  const Scan scan = ScanNumber(text, true);
  return scan.form != Form::None && std::isfinite(ValueOf(scan));
}

double LeadingNumber(const QString& text) {
  const Scan scan = ScanNumber(text, false);
  return scan.form == Form::Number ? ValueOf(scan) : 0.0;
}

bool IsNonNegativeEntry(const QString& text) { return IsNumericEntry(text) && LeadingNumber(text) >= 0; }

bool EntryFits(const QString& text, casemodel::FieldKind field) {
  const std::optional<double> number = EntryNumber(text);
  return !number || casemodel::FitsField(*number, field);
}

std::string BoxDecimalPoint() { return QLocale().decimalPoint().toStdString(); }

std::string WithDecimalPoint(std::string plain, const std::string& decimalPoint) {
  if (const std::size_t point = plain.find('.'); point != std::string::npos) plain.replace(point, 1, decimalPoint);
  return plain;
}

QString BoxNumberText(std::string_view plain) {
  return QString::fromStdString(WithDecimalPoint(std::string(plain), BoxDecimalPoint()));
}

std::string OutOfRangeMessage(casemodel::FieldKind field) {
  return casemodel::OutOfRangeMessage(field, BoxDecimalPoint());
}

}  // namespace ui
