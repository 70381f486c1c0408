#include "case/field_stream.h"

#include <algorithm>

#include "case/number_text.h"
#include "case/windows1252.h"

namespace casemodel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

[[noreturn]] void Fail(const char* what) { throw FieldStreamError(what); }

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

void FieldReader::SkipLineEnd() {
  if (AtEnd()) return;
  if (bytes_[pos_] == '\r') {
    ++pos_;
    if (!AtEnd() && bytes_[pos_] == '\n') ++pos_;
  } else if (bytes_[pos_] == '\n') {
    ++pos_;
  }
}

std::string_view FieldReader::RawField() {
  while (!AtEnd() && IsBlank(bytes_[pos_])) ++pos_;
  if (AtEnd()) Fail("the file ends early");

  std::string_view field;
  if (bytes_[pos_] == '"') {
    const std::size_t start = pos_ + 1;
    const std::size_t close = bytes_.find('"', start);
    if (close == std::string_view::npos) Fail("a quoted field is not closed");
    field = bytes_.substr(start, close - start);
    pos_ = close + 1;
    while (!AtEnd() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
  } else {
    const std::size_t start = pos_;
    while (!AtEnd() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
    std::size_t end = pos_;
    while (end > start && IsBlank(bytes_[end - 1])) --end;
    field = bytes_.substr(start, end - start);
  }
  if (!AtEnd()) {
    if (bytes_[pos_] == ',') ++pos_;
    else SkipLineEnd();
  }
  return field;
}

void FieldReader::Skip(int fields) {
  for (int i = 0; i < fields; ++i) RawField();
}

std::string FieldReader::Text() { return DecodeWindows1252(RawField()); }

std::string FieldReader::Line() {
  if (AtEnd()) Fail("the file ends early");
  const std::size_t start = pos_;
  while (!AtEnd() && !IsLineEnd(bytes_[pos_])) ++pos_;
  const std::string_view line = bytes_.substr(start, pos_ - start);
  SkipLineEnd();
  return DecodeWindows1252(line);
}

Int FieldReader::Integer() {
  Int value = 0;
  if (!ParseInteger(RawField(), value)) Fail("a field is not a 16-bit integer");
  return value;
}

Real FieldReader::RealNumber() {
  Real value = 0;
  if (!ParseReal(RawField(), value)) Fail("a field is not a 32-bit real");
  return value;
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

Int FieldReader::Count(int max) {
  const Int count = Integer();
  if (count > max) Fail("a record count exceeds the data model");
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
