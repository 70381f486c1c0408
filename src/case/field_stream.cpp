#include "case/field_stream.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "case/helpers.h"
#include "case/number_text.h"
#include "case/windows1252.h"

namespace casemodel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Line ends in text, a CR LF counted once.
long LineEndsIn(std::string_view text) {
  long ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++ends;
  }
  return ends;
}

// A field as a message shows it, cut short where a damaged file runs on without a comma.
// A byte is a character of the code page, so one past the excerpt is all it needs to
// decode to know that it is cut.
std::string Shown(std::string_view field) {
  return MessageExcerpt(DecodeWindows1252(field.substr(0, MessageExcerptLength + 1)));
}

std::string Quoted(std::string_view field) { return "\"" + Shown(field) + "\""; }

// An optional "-" and digits: a whole number, of whatever size.
bool IsWholeNumberText(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number the real fields refuse only for its size: beyond the largest 32-bit real
// (ParseReal takes those too small for the smallest).
bool IsNumberBeyondRange(std::string_view text) {
  double wide = 0;
  const char* last = text.data() + text.size();
  const auto result = std::from_chars(text.data(), last, wide);
  if (text.empty() || result.ptr != last) return false;
  return result.ec == std::errc::result_out_of_range || (result.ec == std::errc() && std::isfinite(wide));
}

// What a raw line or a quoted field must not hold for the reader to find its end
// again: line ends become blanks, and a double quote inside a quoted field a single one.
std::string Sanitised(std::string_view utf8, bool quoted) {
  std::string text = EncodeWindows1252(utf8);
  for (char& c : text) {
    if (IsLineEnd(c)) c = ' ';
    else if (quoted && c == '"') c = '\'';
  }
  return text;
}

}  // namespace

std::string AsFileField(std::string_view utf8) { return DecodeWindows1252(Sanitised(utf8, true)); }

std::string AsFileLine(std::string_view utf8) { return DecodeWindows1252(Sanitised(utf8, false)); }

bool TextsChangeInTheFile(const CaseData& data) {
  auto field = [](const std::string& text) { return AsFileField(text) != text; };
  auto line = [](const std::string& text) { return AsFileLine(text) != text; };
  if (line(data.title)) return true;
  for (int n = 1; n <= NoteLines; ++n) {
    if (line(data.notes[n])) return true;
  }
  for (int s = 1; s <= std::clamp<int>(data.Nseg, 0, MaxSegments); ++s) {
    if (field(data.segments[s].name)) return true;
  }
  for (int t = 1; t <= std::clamp<int>(data.Ntrib, 0, MaxTributaries); ++t) {
    if (field(data.tributaries[t].name)) return true;
  }
  for (int c = 1; c <= std::clamp<int>(data.Npipe, 0, MaxChannels); ++c) {
    if (field(data.channels[c].name)) return true;
  }
  for (int u = 1; u <= LandUseCount; ++u) {
    if (field(data.landUses[u].name)) return true;
  }
  return false;
}

void FieldReader::Fail(const std::string& what) const {
  std::string where = "Line " + std::to_string(fieldLine_);
  if (fieldNumber_ > 0) where += ", field " + std::to_string(fieldNumber_);
  throw FieldStreamError(where + ": " + what + shiftedRecord_);
}

void FieldReader::Record(int fields) {
  // A record ended with a comma: its line holds more fields.
  if (recordFields_ > 0 && recordRead_ > 0 && lastEnd_ == FieldEnd::Comma) NoteShiftedRecord();
  recordFields_ = fields;
  recordRead_ = 0;
}

void FieldReader::NoteShiftedRecord() {
  // Only the first: every later field has moved with it.
  if (!shiftedRecord_.empty()) return;
  const int found = FieldsOnLineFrom(recordStart_);
  shiftedRecord_ = " (the record on line " + std::to_string(recordLine_) + " has " + std::to_string(found) +
                   (found == 1 ? " field" : " fields") + " where " + std::to_string(recordFields_) +
                   (recordFields_ == 1 ? " was" : " were") + " expected)";
}

int FieldReader::FieldsOnLineFrom(std::size_t start) const {
  int fields = 1;
  std::size_t pos = start;
  for (;;) {
    while (pos < bytes_.size() && IsBlank(bytes_[pos])) ++pos;
    if (pos < bytes_.size() && bytes_[pos] == '"') {
      const std::size_t close = bytes_.find('"', pos + 1);
      if (close == std::string_view::npos) return fields;
      pos = close + 1;
    }
    while (pos < bytes_.size() && bytes_[pos] != ',' && !IsLineEnd(bytes_[pos])) ++pos;
    if (pos >= bytes_.size() || bytes_[pos] != ',') return fields;
    ++pos;
    ++fields;
  }
}

void FieldReader::SkipLineEnd() {
  if (AtEnd()) return;
  if (bytes_[pos_] == '\r') {
    ++pos_;
    if (!AtEnd() && bytes_[pos_] == '\n') ++pos_;
  } else if (bytes_[pos_] == '\n') {
    ++pos_;
  } else {
    return;
  }
  ++line_;
  field_ = 1;
}

std::string_view FieldReader::RawField(const char* expected) {
  while (!AtEnd() && IsBlank(bytes_[pos_])) ++pos_;
  fieldLine_ = line_;
  fieldNumber_ = field_;
  if (recordFields_ > 0) {
    if (recordRead_ == 0) {
      recordLine_ = line_;
      recordStart_ = pos_;
    } else if (lastEnd_ == FieldEnd::LineEnd) {
      // A field of the record stands on a later line: its line held too few.
      NoteShiftedRecord();
    }
    ++recordRead_;
  }
  if (AtEnd()) Fail(std::string("the file ends where ") + expected + " was expected");

  std::string_view field;
  if (bytes_[pos_] == '"') {
    const std::size_t start = pos_ + 1;
    const std::size_t close = bytes_.find('"', start);
    if (close == std::string_view::npos) Fail("the quoted text is not closed");
    field = bytes_.substr(start, close - start);
    // A name edited by hand may run over a line end: the fields after it count from the
    // line its closing quote stands on.
    if (const long ends = LineEndsIn(field); ends > 0) {
      line_ += ends;
      field_ = 1;
    }
    pos_ = close + 1;
    while (!AtEnd() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
  } else {
    const std::size_t start = pos_;
    while (!AtEnd() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
    std::size_t end = pos_;
    while (end > start && IsBlank(bytes_[end - 1])) --end;
    field = bytes_.substr(start, end - start);
  }
  if (AtEnd()) {
    ++field_;  // a file cut after this field lacks the next one on its line
    lastEnd_ = FieldEnd::Stream;
  } else if (bytes_[pos_] == ',') {
    ++pos_;
    ++field_;
    lastEnd_ = FieldEnd::Comma;
  } else {
    SkipLineEnd();
    lastEnd_ = FieldEnd::LineEnd;
  }
  return field;
}

void FieldReader::Skip(int fields) {
  for (int i = 0; i < fields; ++i) RawField();
}

std::string FieldReader::Text() { return DecodeWindows1252(RawField("a name")); }

std::string FieldReader::Line(const char* expected) {
  Record(0);  // a raw line is a record of its own, whole by its nature
  // A raw line is no field: the message names the line alone.
  fieldLine_ = line_;
  fieldNumber_ = 0;
  if (AtEnd()) Fail(std::string("the file ends where ") + expected + " was expected");
  const std::size_t start = pos_;
  while (!AtEnd() && !IsLineEnd(bytes_[pos_])) ++pos_;
  const std::string_view line = bytes_.substr(start, pos_ - start);
  SkipLineEnd();
  return DecodeWindows1252(line);
}

Int FieldReader::Integer() {
  const std::string_view text = RawField("a whole number");
  Int value = 0;
  if (ParseInteger(text, value)) return value;
  if (IsWholeNumberText(text)) Fail(Shown(text) + " is beyond the range of an integer (-32768 to 32767)");
  Fail(Quoted(text) + " is not a whole number");
}

Real FieldReader::RealNumber() {
  const std::string_view text = RawField("a number");
  Real value = 0;
  if (ParseReal(text, value)) return value;
  if (IsNumberBeyondRange(text)) Fail(Shown(text) + " is beyond the range of a real");
  Fail(Quoted(text) + " is not a number");
}

void ReadSegmentHead(FieldReader& in, Segment& seg) {
  seg.name = in.Text();
  seg.outflowSegment = in.Integer();
  seg.segmentGroup = in.Integer();
  seg.surfaceArea = in.RealNumber();
  seg.meanDepth = in.RealNumber();
  seg.length = in.RealNumber();
  seg.mixedLayerDepth = in.Pair();
  seg.hypolimneticThickness = in.Pair();
  seg.nonAlgalTurbidity = in.Pair();
}

MeanCv FieldReader::Pair() {
  MeanCv value;
  value.mean = RealNumber();
  value.cv = RealNumber();
  return value;
}

Int FieldReader::Count(int max, const char* what) {
  const Int count = Integer();
  if (count > max) Fail("a case holds at most " + std::to_string(max) + " " + what + ", not " + std::to_string(count));
  return count < 0 ? Int{0} : count;
}

void FieldWriter::Separate() {
  if (lineStarted_) bytes_ += ',';
  lineStarted_ = true;
}

void FieldWriter::RawLine(std::string_view utf8) {
  bytes_ += Sanitised(utf8, false);
  bytes_ += "\r\n";
  lineStarted_ = false;
}

FieldWriter& FieldWriter::Text(std::string_view utf8) {
  Separate();
  bytes_ += '"';
  bytes_ += Sanitised(utf8, true);
  bytes_ += '"';
  return *this;
}

FieldWriter& FieldWriter::Integer(int value) {
  Separate();
  bytes_ += FormatInteger(value);
  return *this;
}

FieldWriter& FieldWriter::RealNumber(Real value) {
  Separate();
  bytes_ += FormatReal(value);
  return *this;
}

FieldWriter& FieldWriter::Pair(const MeanCv& value) { return RealNumber(value.mean).RealNumber(value.cv); }

void FieldWriter::EndLine() {
  bytes_ += "\r\n";
  lineStarted_ = false;
}

}  // namespace casemodel
