/*
 * Converts between box texts and the case's reals and integers, builds the entries of the record
 * selector and the segment lists, and runs the network listing for the List buttons. Shows format
 * in "." form with to_chars and then swap in the locale's separator. Stores read through the
 * locale's read function. BoxNumber falls back to the prefix parse of LeadingNumber when that read
 * fails. PlainBoxLocale pairs ReadPlainNumber with ".".
 */
#include "editors/editor_kit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "case/program.h"
#include "listings/segment_network.h"
#include "workbook/delivery.h"

namespace editors {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole text as a number with "." as the decimal point, blanks around it allowed.
std::optional<double> ReadPlainNumber(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  // from_chars takes "-" but not "+".
  if (begin < end && text[begin] == '+') {
    ++begin;
    if (begin < end && text[begin] == '-') return std::nullopt;
  }
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
  // The whole trimmed text must be used up, so "1.5x" and "" fail. Infinities and NaN, which
  // from_chars accepts, are refused here, and so is an out-of-range "1e999".
  if (ec != std::errc() || ptr != text.data() + end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string WithSeparator(std::string text, const BoxLocale& locale) {
  // Only the first "." is replaced, and to_chars output holds at most one. Example: under "," the
  // text "1.5e-05" becomes "1,5e-05".
  if (locale.decimalPoint == ".") return text;
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, locale.decimalPoint);
  return text;
}

}  // namespace

const BoxLocale& PlainBoxLocale() {
  static const BoxLocale plain{ReadPlainNumber, "."};
  return plain;
}

std::string ShowReal(Real value, const BoxLocale& locale) {
  char buffer[48];
  // General form with 7 significant digits: 12345678 shows as "1.234568e+07".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  return WithSeparator(std::string(buffer, result.ptr), locale);
}

std::string ShowInteger(int value) { return std::to_string(value); }

std::string ShowFixed(double value, int decimals, const BoxLocale& locale) {
  // Infinities and NaN have no fixed form, so they fall back to ShowReal.
  if (!std::isfinite(value)) return ShowReal(static_cast<Real>(value), locale);
  // The fixed form of a large finite double can run to over 300 integer digits, hence the buffer
  // size.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  // Example: -0.001 with 2 decimals gives "-0.00", which becomes "0.00". "-0.01" keeps its sign
  // because it holds a nonzero digit.
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);  // no "-0.00"
  return WithSeparator(text, locale);
}

Real StoreReal(const std::string& text, const BoxLocale& locale) {
  // A locale without a read function stores every text as 0.
  const std::optional<double> number = locale.read ? locale.read(text) : std::nullopt;
  // Returning a literal 0 makes a read of "-0" store +0.
  if (!number || *number == 0) return 0;
  const double largest = std::numeric_limits<Real>::max();
  // Clamping before the cast keeps a value beyond the Real range from converting out of range.
  // Example: 1e39 stores the largest Real.
  return static_cast<Real>(std::clamp(*number, -largest, largest));
}

Int StoreInteger(const std::string& text, const BoxLocale& locale) {
  const std::optional<double> number = locale.read ? locale.read(text) : std::nullopt;
  if (!number) return 0;
  // std::round sends halves away from zero (2.5 gives 3, -2.5 gives -3). The clamp comes before
  // the cast for the same range reason as StoreReal.
  const double rounded = std::round(*number);
  return static_cast<Int>(std::clamp(rounded, static_cast<double>(std::numeric_limits<Int>::min()),
                                     static_cast<double>(std::numeric_limits<Int>::max())));
}

// Unlike ReadPlainNumber, this accepts trailing text. Example: "12.5 kg" gives 12.5, "-.5e" gives
// -0.5, and both "e5" and "abc" give 0.
double LeadingNumber(const std::string& text) {
  // The longest prefix of the form [sign] digits [. digits] [e [sign] digits].
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && IsBlank(text[i])) ++i;
  std::string number;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  int digits = 0;
  for (; i < n && IsDigit(text[i]); ++i, ++digits) number += text[i];
  if (i < n && text[i] == '.') {
    number += '.';
    for (++i; i < n && IsDigit(text[i]); ++i, ++digits) number += text[i];
  }
  // A lone sign or "." without digits counts as no number and gives 0.
  if (digits == 0) return 0.0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t k = i + 1;
    std::string exponent = "e";
    if (k < n && (text[k] == '-' || text[k] == '+')) exponent += text[k++];
    if (k < n && IsDigit(text[k])) {  // an "e" without digits is not part of the number
      for (; k < n && IsDigit(text[k]); ++k) exponent += text[k];
      number += exponent;
    }
  }
  double value = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)ptr;
  // from_chars reports overflow and underflow alike. A negative exponent marks underflow, which
  // gives a signed zero; anything else gives a signed infinity. Example: "1e999" gives +inf and
  // "-1e-999" gives -0.0.
  if (ec == std::errc::result_out_of_range) {
    const bool tiny = number.find("e-") != std::string::npos;
    const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return number[0] == '-' ? -magnitude : magnitude;
  }
  return value;
}

double BoxNumber(const std::string& text, const BoxLocale& locale) {
  if (locale.read) {
    // The whole text is read first so that the locale's separator counts. Example: "1,5" gives 1.5
    // under ",", but 1 through the fallback under the plain locale.
    if (const std::optional<double> number = locale.read(text)) return *number;
  }
  return LeadingNumber(text);
}

std::string RecordEntry(int number, const std::string& name) {
  std::string digits = std::to_string(number);
  // Example: 7 gives "07 name" and 100 gives "100 name". Negative numbers get no padding.
  if (number >= 0 && number < 10) digits.insert(0, "0");
  return digits + " " + name;
}

std::vector<std::string> SegmentChoices(const casemodel::CaseData& data, const std::string& zeroText) {
  std::vector<std::string> entries{zeroText};
  // Nseg is clamped so the loop never reads past segments. Entry s lands at position s because
  // segment 0's entry comes first.
  const int count = std::clamp<int>(data.Nseg, 0, casemodel::MaxSegments);
  for (int s = 1; s <= count; ++s) entries.push_back(RecordEntry(s, data.segments[s].name));
  return entries;
}

// Example: a position of -1 in a list of 5 with keep 3 gives 3.
int ChosenPosition(int position, int count, int keep) { return position >= 0 && position < count ? position : keep; }

void DeliverNetworkListing(casemodel::Program& program) {
  // The help topic is set before the listing runs, so it stays set even when the listing fails or
  // is declined.
  program.run.helpTopic = SegmentNetworkHelpTopic;
  try {
    // A false result ends the command without any delivery.
    if (!listings::ListSegmentNetwork(program)) return;
  } catch (const std::exception& e) {
    // A template whose sheet does not hold what the listing needs: the editor goes on.
    program.host->MessageBox(std::string("Listing Not Completed: ") + e.what(), casemodel::MessageIcon::Exclamation,
                             "");
    program.host->ShowStatus("Ready");
    return;
  }
  workbook::DeliverListing(program, "Segment Network", SegmentNetworkHelpTopic);
}

}  // namespace editors
