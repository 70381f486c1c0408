#pragma once
// The field streams of the case files. A stream is read field by field: a comma or a
// line end ends a field, a field that starts with a double quote ends at the closing
// quote (what follows it up to the next comma or line end is dropped), blanks around
// an unquoted field are dropped; only raw lines (title, notes) are taken whole. Line
// ends are CR LF, a lone CR or a lone LF. Text is Windows-1252 in the stream and UTF-8
// in memory. A field line is written as fields joined by commas, ended by CR LF.

#include <stdexcept>
#include <string>
#include <string_view>

#include "case/case_data.h"

namespace casemodel {

// Thrown by FieldReader when the stream ends early or a field is not what it must be.
// what() says where and why, for the user who edits a file by hand: "Line 5, field 3:
// "abc" is not a number". When an earlier record did not stand on a line of its own,
// it adds the first such line, for a field lost or added there moves every later one:
// " (the record on line 2 has 3 fields where 4 were expected)".
class FieldStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

  // The next fields form one record of this many, which the writer puts on one line:
  // the reader notes the first record whose line holds fewer or more fields. A quoted
  // name that runs over a line end does not count as a short line. Without records,
  // nothing is noted.
  void Record(int fields);

  // The next field as it stands in the stream (the quotes taken off); expected names it
  // for the message when the stream has ended.
  std::string_view RawField(const char* expected = "a field");
  void Skip(int fields = 1);
  std::string Text();  // a text field, decoded to UTF-8
  // The rest of the current line, decoded to UTF-8; expected names it for the message
  // when the stream has ended.
  std::string Line(const char* expected = "a line of text");
  Int Integer();      // a 16-bit integer field
  Real RealNumber();  // a 32-bit real field
  MeanCv Pair();      // two real fields, mean then CV
  // An integer field used as a count of records (what: "segments"): above max fails,
  // 0 or below gives 0.
  Int Count(int max, const char* what);

 private:
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  void SkipLineEnd();
  // Throws FieldStreamError for the field last begun.
  [[noreturn]] void Fail(const std::string& what) const;
  // The record at hand began a field on its line's next line, or ended before its line.
  void NoteShiftedRecord();
  // The fields of the line that begins at start, counted as the reader reads them.
  int FieldsOnLineFrom(std::size_t start) const;
  std::string_view bytes_;
  std::size_t pos_ = 0;
  // Where the next field stands, and the last one began: line and field from 1.
  long line_ = 1;
  int field_ = 1;
  long fieldLine_ = 1;
  int fieldNumber_ = 1;
  // How the last field ended: at a comma, at a line end or at the end of the stream.
  enum class FieldEnd { Comma, LineEnd, Stream } lastEnd_ = FieldEnd::LineEnd;
  // The record at hand: its fields (0: none declared), those read, where it began.
  int recordFields_ = 0;
  int recordRead_ = 0;
  long recordLine_ = 0;
  std::size_t recordStart_ = 0;
  std::string shiftedRecord_;  // the clause for the first record off its line, or ""
};

// The fields that both case formats hold first for a segment, in this order: name,
// outflow segment, group, area, depth, length, mixed depth, hypolimnion, turbidity.
void ReadSegmentHead(FieldReader& in, Segment& seg);

// A text as the case file gives it back once written: as a quoted field (the names) and
// as a raw line (the title, a note line). A character that Windows-1252 cannot hold
// becomes "?", a line end a blank, and inside a field a double quote a single one.
std::string AsFileField(std::string_view utf8);
std::string AsFileLine(std::string_view utf8);
// Whether saving the case changes a character of one of its names, its title or its
// notes on the way into the file.
bool TextsChangeInTheFile(const CaseData& data);

class FieldWriter {
 public:
  void RawLine(std::string_view utf8);
  FieldWriter& Text(std::string_view utf8);
  FieldWriter& Integer(int value);
  FieldWriter& RealNumber(Real value);
  FieldWriter& Pair(const MeanCv& value);
  void EndLine();
  const std::string& Bytes() const { return bytes_; }

 private:
  void Separate();
  std::string bytes_;
  bool lineStarted_ = false;
};

}  // namespace casemodel
