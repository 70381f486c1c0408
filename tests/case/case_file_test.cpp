/*
 * Tests the case file's writer and readers against a golden fixture: FormatCaseFile and
 * WriteCaseFile must produce its bytes exactly, while readlvc and ReadCaseFileBytes must parse it
 * back into the same CaseData and reset the program's run state. ProgramWithCase gives a program a
 * case and run state of its own, then checks that a failed read leaves every part of it as it was
 * and raises one "Input File Error" box. LinesOf, JoinLines and FieldEnds let tests damage a file
 * line by line or field by field. Each read is preceded by clearing the host's recorded events, so
 * that only that read's events are compared.
 */
#include "case/case_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <locale>
#include <string>
#include <utility>
#include <vector>

#include "case/number_text.h"
#include "case/program.h"
#include "case/version5.h"
#include "case/windows1252.h"
#include "sample_case.h"
#include "test_program.h"

using namespace casemodel;
using testsupport::BuildSampleCase;
using testsupport::CaseDataPath;
using testsupport::ReadBytes;
using testsupport::ReplaceFirst;
using testsupport::TemporaryFolder;
using testsupport::TestProgram;
using testsupport::WriteBytes;

namespace {

// Host events a successful read records, in this order; the debug-mode test expects one more box
// ahead of them.
const std::vector<std::string> ReadEvents = {"clear output", "check output destination", "status: Ready"};
// The box of a failed read, as the recording host writes it: "Input File Error" and, on
// a line of its own, the cause.
std::string FailBox(const std::string& cause) { return "box: Input File Error\n" + cause + " [critical]"; }

// Read fresh from disk on each call; tests that edit the text work on their own copy.
std::string Golden() { return ReadBytes(CaseDataPath("golden.lvc")); }

// A program holding a case of its own, for checking that a failed read keeps it.
struct ProgramWithCase {
  // Each field below is set away from its default so that any reset by a failed read shows up.
  TestProgram tp;
  // Copied only after the title is changed, so the comparison covers the whole edited case.
  CaseData before;
  ProgramWithCase() {
    BuildSampleCase(*tp);
    tp->caseData.title = "The user's case";
    tp->run.caseFile = "/cases/own.lvc";
    tp->run.caseFolder = "/cases";
    tp->resultsValid = 1;
    tp->log.messageText = "warning\r\n";
    tp->log.messageCount = 1;
    tp->results.predictedVariance[1][2] = 7;
    before = tp->caseData;
    // Cleared last, so events raised while building the case are not taken for events of the read
    // under test.
    tp.host.Clear();
  }
  // cause "": any cause, so long as the box gives one.
  void ExpectUnchanged(const std::string& what, const std::string& cause = "") {
    // With a cause, the box must match exactly. Without one, it must start with the title line and
    // be longer than FailBox(""), which is "box: Input File Error\n [critical]", so some cause
    // text has to sit between the two.
    SCOPED_TRACE(what);
    EXPECT_EQ(tp->log.errorFlag, 1);
    EXPECT_TRUE(tp->caseData == before);
    EXPECT_EQ(tp->run.caseFile, "/cases/own.lvc");
    EXPECT_EQ(tp->run.caseFolder, "/cases");
    EXPECT_EQ(tp->resultsValid, 1);
    EXPECT_EQ(tp->log.messageText, "warning\r\n");
    EXPECT_EQ(tp->results.predictedVariance[1][2], 7);
    if (!cause.empty()) {
      EXPECT_EQ(tp.host.events, std::vector<std::string>{FailBox(cause)});
    } else {
      ASSERT_EQ(tp.host.events.size(), 1u);
      const std::string& box = tp.host.events.front();
      // rfind starting at position 0 can only match at 0, so this is a prefix check.
      EXPECT_EQ(box.rfind("box: Input File Error\n", 0), 0u) << box;
      EXPECT_GT(box.size(), FailBox("").size()) << box;
    }
  }
};

// The sample case grown to 50 segments, 100 tributaries and 10 channels.
void FillToTheLimits(CaseData& d) {
  // Only the counts and names are set here; every other field of the added records keeps what the
  // record already held.
  d.Nseg = 50;
  d.Ntrib = 100;
  d.Npipe = 10;
  for (int s = 1; s <= 50; ++s) d.segments[s].name = "S" + std::to_string(s);
  for (int t = 1; t <= 100; ++t) d.tributaries[t].name = "T" + std::to_string(t);
  for (int c = 1; c <= 10; ++c) d.channels[c].name = "C" + std::to_string(c);
}

// The lines of a case file, each without its CR LF.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  // Meant for text in which every line ends in CR LF, as the writer's output and the golden file
  // do.
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    // substr takes end minus start characters, which drops the CR LF from the line.
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string bytes;
  // Every line gets its CR LF, the last one included, so JoinLines(LinesOf(x)) gives back x for
  // writer output.
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Where each field of a field line ends, at its comma or at the line's end.
std::vector<std::size_t> FieldEnds(const std::string& line) {
  // Each quote flips the quoted state, so commas inside a quoted name do not end a field. For
  // 1,"a,b",2 the ends are 1, 7 and 9, which makes three fields.
  std::vector<std::size_t> ends;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ',' && !quoted) ends.push_back(i);
  }
  // The line's length closes the last field, so a line with no comma still counts as one field.
  ends.push_back(line.size());
  return ends;
}

std::string ShiftClause(int line, std::size_t found, std::size_t expected) {
  return " (the record on line " + std::to_string(line) + " has " + std::to_string(found) +
         (found == 1 ? " field" : " fields") + " where " + std::to_string(expected) +
         (expected == 1 ? " was" : " were") + " expected)";
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size check comes first, so the compare never starts before the beginning of the text.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Reads bytes as the file at path and reports whether the read succeeded.
bool ReadsAs(TestProgram& tp, const std::string& bytes, const std::string& path = "/cases/in.lvc") {
  // Clearing the host first means events from an earlier read through the same program are not
  // counted.
  tp.host.Clear();
  ReadCaseFileBytes(*tp, bytes, path);
  return tp->log.errorFlag == 0;
}

}  // namespace

TEST(CaseFile, WritesTheGoldenFileByteForByte) {
  TestProgram tp;
  BuildSampleCase(*tp);
  // The same bytes must come out both in memory and through the file writer below.
  EXPECT_EQ(FormatCaseFile(*tp), Golden());

  TemporaryFolder folder;
  ASSERT_TRUE(WriteCaseFile(*tp, folder.File("case.lvc")));
  EXPECT_EQ(ReadBytes(folder.File("case.lvc")), Golden());
  // Nothing but the case file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(CaseFile, ReadsTheGoldenFileIntoTheSameCase) {
  TestProgram expected;
  BuildSampleCase(*expected);

  TestProgram tp;
  // Set to 1 so the check below can see a successful read reset it to 0.
  tp->resultsValid = 1;
  tp.host.Clear();
  readlvc(*tp, CaseDataPath("golden.lvc"));
  EXPECT_EQ(tp->log.errorFlag, 0);
  EXPECT_TRUE(tp->caseData == expected->caseData);
  EXPECT_EQ(tp->caseData.title, "Lake \"Example\", North Basin; n\u00e9e M\u00fcller");
  EXPECT_EQ(tp->caseData.notes[1], "Notes keep commas, and \"quotes\", as they are");
  EXPECT_EQ(tp->caseData.segments[2].name, "Mittelsee \u00abB\u00bb");
  EXPECT_EQ(tp->run.caseFile, CaseDataPath("golden.lvc"));
  // The folder is the case file's path without its final slash and file name.
  EXPECT_EQ(tp->run.caseFolder, std::string(LIMNOVA_TEST_DATA) + "/case");
  EXPECT_EQ(tp->resultsValid, 0);
  EXPECT_EQ(tp.host.events, ReadEvents);
}

TEST(CaseFile, WriteReadWriteGivesTheSameBytes) {
  TestProgram first;
  readlvc(*first, CaseDataPath("golden.lvc"));
  TemporaryFolder folder;
  ASSERT_TRUE(WriteCaseFile(*first, folder.File("a.lvc")));
  TestProgram second;
  // Reading the rewritten file, and not the golden one, checks that written output is itself
  // readable.
  readlvc(*second, folder.File("a.lvc"));
  EXPECT_EQ(second->log.errorFlag, 0);
  EXPECT_TRUE(second->caseData == first->caseData);
  EXPECT_EQ(FormatCaseFile(*second), ReadBytes(folder.File("a.lvc")));
}

TEST(CaseFile, EdgeRealsAndIntegersRoundTripExactly) {
  using Limits = std::numeric_limits<Real>;
  // Covers signed zero, the largest, smallest normal and smallest subnormal floats, and 16777217,
  // which a float cannot hold exactly and so rounds to 16777216.
  const Real reals[] = {0.0f,
                        -0.0f,
                        -1.5f,
                        1e-30f,
                        3.4e38f,
                        0.1f,
                        -0.1f,
                        1.0f / 3.0f,
                        16777217.0f,
                        Limits::max(),
                        Limits::lowest(),
                        Limits::min(),
                        Limits::denorm_min(),
                        123456.79f};
  // The ends of the 16-bit range the reader accepts, plus the values around zero.
  const Int integers[] = {-32768, -1, 0, 1, 32767};
  for (const Real value : reals) {
    // Every real is paired with every integer, which gives 14 times 5 = 70 cases.
    for (const Int integer : integers) {
      SCOPED_TRACE(FormatReal(value) + " " + FormatInteger(integer));
      TestProgram tp;
      BuildSampleCase(*tp);
      CaseData& d = tp->caseData;
      // Each block of the file gets the value somewhere, so every block's real writer and reader
      // are exercised.
      d.globalInputs[StorageGain] = {value, value};
      d.coefficients[ChlFlushingTerm].mean = value;
      d.segments[2].length = value;
      d.segments[2].spareReal = value;
      d.segments[3].observed[SecchiDepth] = {value, value};
      d.tributaries[4].landUseAreas[8] = value;
      d.channels[2].exchangeFlow = {value, value};
      d.landUses[5].exportConc[4] = {value, value};
      d.segments[1].spareInteger = integer;
      d.segments[3].outflowSegment = integer;
      d.tributaries[1].tribType = integer;
      d.modelOptions[ErrorAnalysisOption] = integer;
      d.channels[1].toSegment = integer;

      const std::string bytes = FormatCaseFile(*tp);
      TestProgram back;
      ASSERT_TRUE(ReadsAs(back, bytes));
      EXPECT_TRUE(back->caseData == d);
      // CaseData equality cannot tell -0.0 from 0.0, since they compare equal, so the sign is
      // checked on its own.
      EXPECT_EQ(std::signbit(back->caseData.segments[2].length), std::signbit(value));
      // Writing the read-back case must give the same bytes, which shows no value drifted through
      // text.
      EXPECT_EQ(FormatCaseFile(*back), bytes);
    }
  }
}

TEST(CaseFile, RealsTakeTheShortestTextThatGivesTheValueBack) {
  EXPECT_EQ(FormatReal(0.0f), "0");
  EXPECT_EQ(FormatReal(-1.5f), "-1.5");
  EXPECT_EQ(FormatReal(1e-30f), "1e-30");
  EXPECT_EQ(FormatReal(3.4e38f), "3.4e+38");
  EXPECT_EQ(FormatReal(0.1f), "0.1");
  // This value needs eight significant digits; with fewer, the text would read back as a different
  // float.
  EXPECT_EQ(FormatReal(0.45000002f), "0.45000002");
  // The smallest subnormal float is written with a single digit, the shortest text that reads back
  // to it.
  EXPECT_EQ(FormatReal(std::numeric_limits<Real>::denorm_min()), "1e-45");
  EXPECT_EQ(FormatInteger(-32768), "-32768");
}

TEST(CaseFile, ReaderTakesTheUsualFormsOfNumbers) {
  struct Form {
    const char* text;
    Real value;
  };
  // Underflow is accepted and keeps the sign: "1e-50" and "-1e-400" read as zero and minus zero.
  const Form forms[] = {{".5", 0.5f},    {"-.5", -0.5f},    {"5.", 5.0f},        {"0.5", 0.5f},
                        {"1E+05", 1e5f}, {"1e5", 1e5f},     {"2.5E-3", 0.0025f}, {"007", 7.0f},
                        {"1e-50", 0.0f}, {"-1e-50", -0.0f}, {"1e-400", 0.0f},    {"-1e-400", -0.0f}};
  for (const Form& form : forms) {
    Real value = -99;
    EXPECT_TRUE(ParseReal(form.text, value)) << form.text;
    EXPECT_EQ(value, form.value) << form.text;
  }
  // Overflow past the float range, a leading plus, a comma decimal and surrounding blanks are all
  // refused by ParseReal itself. Blanks in a file are dropped before it is called.
  for (const char* bad :
       {"", "abc", "1.2.3", "1e", "--1", "+1", "1,5", "0x10", "1e39", "3.5e38", "1e999", " 1", "1 "}) {
    Real value = 0;
    EXPECT_FALSE(ParseReal(bad, value)) << bad;
  }
  Int integer = 0;
  EXPECT_TRUE(ParseInteger("-32768", integer));
  EXPECT_EQ(integer, -32768);
  // Integers must be plain decimal text within -32768 to 32767; a fraction, an exponent or a plus
  // sign is refused.
  for (const char* bad : {"", "32768", "-32769", "1.5", "1e2", "+3", "x", "99999999999"}) {
    EXPECT_FALSE(ParseInteger(bad, integer)) << bad;
  }

  // In a file, blanks around unquoted fields are dropped and a lone CR or LF ends a line.
  TestProgram tp;
  // The blank before .5 and the tab before 0 sit outside quotes, so the reader drops them.
  std::string loose =
      ReplaceFirst(Golden(), "1,\"AVERAGING PERIOD (YRS)\",1,0", "1,\"AVERAGING PERIOD (YRS)\", .5 ,\t0");
  // This line now ends in a lone LF, and its mean is written with an exponent.
  loose =
      ReplaceFirst(loose, "2,\"PRECIPITATION (METERS)\",0.85,0.2\r\n", "2,\"PRECIPITATION (METERS)\",8.5E-01,0.2\n");
  // The segments header now ends in a lone CR, and the first segment's name must still read
  // correctly after it.
  loose = ReplaceFirst(loose, "\"Segments\"\r\n", "\"Segments\"\r");
  ASSERT_TRUE(ReadsAs(tp, loose));
  EXPECT_EQ(tp->caseData.globalInputs[AveragingPeriod].mean, 0.5f);
  EXPECT_EQ(tp->caseData.globalInputs[PrecipitationDepth].mean, 0.85f);
  EXPECT_EQ(tp->caseData.segments[1].name, "Upper Basin");
}

TEST(CaseFile, NumbersDoNotDependOnTheLocale) {
  // The C locale is saved as a copy of the string, since a later setlocale call may overwrite what
  // the returned pointer points to.
  const std::string oldC = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
  const std::locale oldGlobal = std::locale::global(std::locale("de_DE.UTF-8"));
  // Makes sure the chosen locale really uses a comma decimal point, so the test is not passing
  // only because numbers are formatted the usual way.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  TestProgram tp;
  BuildSampleCase(*tp);
  const std::string written = FormatCaseFile(*tp);
  TestProgram back;
  readlvc(*back, CaseDataPath("golden.lvc"));

  // Both the C++ global locale and the C locale are put back before the checks, so the tests that
  // follow run under the old locale.
  std::locale::global(oldGlobal);
  std::setlocale(LC_ALL, oldC.c_str());
  EXPECT_EQ(written, Golden());
  EXPECT_EQ(back->log.errorFlag, 0);
  EXPECT_TRUE(back->caseData == tp->caseData);
}

TEST(CaseFile, EveryTruncationFailsAndKeepsTheCase) {
  const std::string golden = Golden();
  // Only a cut inside the tenth note line leaves a readable file (with a shorter note).
  const std::size_t lastNote = golden.rfind("Last note");
  // Every prefix is tried, from the empty file up to one byte short of the whole file.
  for (std::size_t length = 0; length < golden.size(); ++length) {
    ProgramWithCase p;
    ReadCaseFileBytes(*p.tp, std::string_view(golden).substr(0, length), "/cases/cut.lvc");
    // A cut right at the start of the last note leaves that note line missing, so the read fails.
    if (length <= lastNote) {
      p.ExpectUnchanged("cut at " + std::to_string(length));
    } else {
      ASSERT_EQ(p.tp->log.errorFlag, 0) << length;
      // When the cut falls in the final CR LF, only a lone CR remains and it ends the line. The
      // min with size minus 2 keeps the expected note free of that CR.
      EXPECT_EQ(p.tp->caseData.notes[10], golden.substr(lastNote, std::min(length, golden.size() - 2) - lastNote));
    }
  }
}

// Each damage is named by its line and field and by what that field holds instead of
// what was expected, so that a user who edits a file by hand can find it.
TEST(CaseFile, DamagedFilesFailKeepTheCaseAndSayWhere) {
  // Each damage below replaces the first occurrence of from with to, and the box must carry cause
  // exactly.
  const std::string golden = Golden();
  struct Damage {
    const char* what;
    std::string from;
    std::string to;
    std::string cause;
  };
  // A shown field is at most 40 characters long followed by "...", and a control character shows
  // as "?". In the last entry, "1?" plus 38 nines makes the 40.
  const std::vector<Damage> damages = {
      {"real not a number", ",21,0.1,1.25", ",2l,0.1,1.25", "Line 51, field 3: \"2l\" is not a number"},
      {"real with two points", "12.5,9.2", "12.5.0,9.2", "Line 46, field 5: \"12.5.0\" is not a number"},
      // The comma ends the field: the rest of the line and the next line are misread.
      {"real with a comma decimal", "\"Narrows\",1,2,10,0.1,5.5,0.2", "\"Narrows\",1,2,10,0.1,5,5,0.2",
       "Line 123, field 2: \"Bypass, East\" is not a whole number (the record on line 122 has 9 fields where 8 were "
       "expected)"},
      {"real too large", "3.4e+38", "3.5e+38", "Line 46, field 15: 3.5e+38 is beyond the range of a real"},
      {"real empty", "0.85,0.2", ",0.2", "Line 5, field 3: \"\" is not a number"},
      {"integer above 16 bits", "32767", "32768",
       "Line 72, field 14: 32768 is beyond the range of an integer (-32768 to 32767)"},
      {"integer below 16 bits", "-32768", "-32769",
       "Line 46, field 14: -32769 is beyond the range of an integer (-32768 to 32767)"},
      {"integer with a fraction", "\"PHOSPHORUS BALANCE\",3", "\"PHOSPHORUS BALANCE\",3.0",
       "Line 10, field 3: \"3.0\" is not a whole number"},
      {"integer count not a number", "3,\"Segments\"", "three,\"Segments\"",
       "Line 45, field 1: \"three\" is not a whole number"},
      {"segments above 50", "3,\"Segments\"", "51,\"Segments\"",
       "Line 45, field 1: a case holds at most 50 segments, not 51"},
      {"tributaries above 100", "5,\"Tributaries\"", "101,\"Tributaries\"",
       "Line 85, field 1: a case holds at most 100 tributaries, not 101"},
      {"channels above 10", "2,\"Channels\"", "11,\"Channels\"",
       "Line 121, field 1: a case holds at most 10 channels, not 11"},
      {"counts far above", "3,\"Segments\"", "32000,\"Segments\"",
       "Line 45, field 1: a case holds at most 50 segments, not 32000"},
      // The name runs on to the next quote, on the next line.
      {"quoted name not closed", "\"Narrows\"", "\"Narrows", "Line 123, field 2: \"East\"\" is not a whole number"},
      // The coefficients' header is read as the last option, and so on: the first
      // coefficient's mean is the second one's name.
      {"option line missing", "12,\"OUTPUT DESTINATION\",2\r\n", "",
       "Line 22, field 2: \"Total Phosphorus\" is not a number (the record on line 20 has 2 fields where 3 were "
       "expected)"},
      // Every later field moves one place forward, up to the next segment's spare integer.
      {"segment line short", ",-32768,3.4e+38\r\n", ",-32768\r\n",
       "Line 59, field 15: \"1e-30\" is not a whole number (the record on line 46 has 14 fields where 15 were "
       "expected)"},
      // A field lost or added moves every later one: the cause names the first line that
      // held fewer or more fields than its record, wherever reading stopped.
      {"a field deleted", "2,\"PRECIPITATION (METERS)\",0.85,0.2\r\n", "2,\"PRECIPITATION (METERS)\",0.85\r\n",
       "Line 45, field 2: \"Segments\" is not a whole number (the record on line 5 has 3 fields where 4 were "
       "expected)"},
      {"a field added", "2,\"TOTAL P\",30,0.5\r\n", "2,\"TOTAL P\",30,0.5,0.5\r\n",
       "Line 42, field 2: \"TOTAL N\" is not a number (the record on line 41 has 5 fields where 4 were expected)"},
      {"a line deleted", "1,\"TOTAL P\",0.5,0.3\r\n", "",
       "Line 50, field 2: \"TOTAL P MG/M3\" is not a number (the record on line 49 has 6 fields where 4 were "
       "expected)"},
      {"a count lowered", "3,\"Segments\"", "2,\"Segments\"",
       "Line 72, field 5: \"37.5\" is not a whole number (the record on line 72 has 15 fields where 2 were expected)"},
      {"cut in a field line", golden.substr(golden.find("1,\"Runoff\"")), "1,\"Runoff\",0.35",
       "Line 126, field 4: the file ends where a number was expected"},
      {"cut after a field line", golden.substr(golden.find("1,\"Runoff\"")), "1,\"Runoff\",0.35,0.2\r\n",
       "Line 127, field 1: the file ends where a field was expected"},
      {"a last note missing", "Last note\r\n", "", "Line 191: the file ends where a note line was expected"},
      {"no title", golden.substr(golden.find("\r\n") + 2), "", "Line 2: the file ends where the title was expected"},
      {"a control character and a long field", "12.5,9.2", std::string("1\x01") + std::string(60, '9') + ",9.2",
       "Line 46, field 5: \"1?" + std::string(38, '9') + "...\" is not a number"},
  };
  for (const Damage& damage : damages) {
    // Without this check, a change to the golden file could leave a damage that replaces nothing
    // and so tests nothing.
    ASSERT_NE(golden.find(damage.from), std::string::npos) << damage.what;
    ProgramWithCase p;
    ReadCaseFileBytes(*p.tp, ReplaceFirst(golden, damage.from, damage.to), "/cases/bad.lvc");
    p.ExpectUnchanged(damage.what, damage.cause);
  }

  // The fixtures of the same damages, read from their files.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"empty.lvc", "Line 1, field 1: the file ends where a field was expected"},
      {"integer_too_large.lvc", "Line 72, field 14: 32768 is beyond the range of an integer (-32768 to 32767)"},
      {"missing_note_line.lvc", "Line 191: the file ends where a note line was expected"},
      {"real_not_a_number.lvc", "Line 51, field 3: \"2x1\" is not a number"},
      {"segment_count_51.lvc", "Line 45, field 1: a case holds at most 50 segments, not 51"},
      {"field_deleted.lvc",
       "Line 45, field 2: \"Segments\" is not a whole number (the record on line 5 has 3 fields where 4 were "
       "expected)"},
      {"field_added.lvc",
       "Line 42, field 2: \"TOTAL N\" is not a number (the record on line 41 has 5 fields where 4 were expected)"},
      {"line_deleted.lvc",
       "Line 50, field 2: \"TOTAL P MG/M3\" is not a number (the record on line 49 has 6 fields where 4 were "
       "expected)"},
      {"count_lowered.lvc",
       "Line 72, field 5: \"37.5\" is not a whole number (the record on line 72 has 15 fields where 2 were expected)"},
      {"missing_option_line.lvc",
       "Line 22, field 2: \"Total Phosphorus\" is not a number (the record on line 20 has 2 fields where 3 were "
       "expected)"},
  };
  // Every fixture in the folder is read; those in the table must give their exact cause, and any
  // other fixture only needs to give some cause.
  for (const auto& entry : std::filesystem::directory_iterator(CaseDataPath("damaged"))) {
    ProgramWithCase p;
    readlvc(*p.tp, entry.path().string());
    const std::string name = entry.path().filename().string();
    const auto known = std::find_if(files.begin(), files.end(), [&](const auto& file) { return file.first == name; });
    p.ExpectUnchanged(name, known == files.end() ? "" : known->second);
  }

  ProgramWithCase missing;
  readlvc(*missing.tp, CaseDataPath("no such file.lvc"));
  // An unreadable path fails through the same box, with the system's reason as the cause.
  missing.ExpectUnchanged("missing file", "No such file");
  ProgramWithCase folder;
  readlvc(*folder.tp, CaseDataPath("damaged"));
  // A folder is refused before any reading starts.
  folder.ExpectUnchanged("a folder", "Not a regular file (a folder, a pipe or a device)");
}

// Every field line of the file, one field shorter or one field longer: the read fails,
// and whatever field it stops at, the cause names that line and both counts.
TEST(CaseFile, ALineThatLostOrGainedAFieldIsNamedWhereverReadingStops) {
  // Lines from LinesOf carry no CR LF, and the index of a line is one less than its line number.
  const std::vector<std::string> lines = LinesOf(Golden());
  const auto notes = std::find(lines.begin(), lines.end(), "\"Notes\"") - lines.begin();
  ASSERT_LT(notes, static_cast<long>(lines.size()));
  // Each line is cut by one field and grown by one field, from the globals header up to the line
  // before "Notes".
  for (long at = 2; at < notes; ++at) {  // from the globals header, after the title
    const int number = static_cast<int>(at + 1);
    const std::vector<std::size_t> ends = FieldEnds(lines[at]);
    const std::size_t fields = ends.size();
    ASSERT_GE(fields, 2u) << lines[at];
    struct Change {
      const char* what;
      std::string line;
      std::size_t found;
    };
    // Cutting at the end of the second-to-last field removes the comma together with the last
    // field, so the line holds one field fewer.
    const Change changes[] = {{"last field deleted", lines[at].substr(0, ends[fields - 2]), fields - 1},
                              {"a field added", lines[at] + ",0", fields + 1}};
    for (const Change& change : changes) {
      SCOPED_TRACE("line " + std::to_string(number) + ", " + change.what + ": " + change.line);
      std::vector<std::string> damaged = lines;
      damaged[at] = change.line;
      ProgramWithCase p;
      ReadCaseFileBytes(*p.tp, JoinLines(damaged), "/cases/bad.lvc");
      // Only a field added to the line before "Notes" reads: it is taken for the
      // "Notes" field, and the last note goes, as it always has.
      if (change.found > fields && at + 1 == notes) {
        EXPECT_EQ(p.tp->log.errorFlag, 0);
        EXPECT_EQ(p.tp->caseData.notes[1], "\"Notes\"");
        continue;
      }
      p.ExpectUnchanged(change.what);
      ASSERT_EQ(p.tp.host.events.size(), 1u);
      const std::string box = p.tp.host.events.front();
      // Only the end of the box is checked, because the line and field where reading stops depend
      // on which line was damaged.
      EXPECT_TRUE(EndsWith(box, ShiftClause(number, change.found, fields) + " [critical]")) << box;
    }
  }
}

// The field lost on a tributary's line far inside the largest case is named although
// reading goes on for hundreds of lines; a name that runs over a line end, as a hand
// edit may leave it, reads, and is not taken for a short line.
TEST(CaseFile, AShiftDeepInTheLargestCaseIsNamedAndANameOverALineEndIsNot) {
  TestProgram tp;
  BuildSampleCase(*tp);
  FillToTheLimits(tp->caseData);
  std::vector<std::string> lines = LinesOf(FormatCaseFile(*tp));
  ASSERT_EQ(lines[797], "15,\"TOTAL N\",0,0");
  lines[797] = "15,\"TOTAL N\",0";
  ProgramWithCase deep;
  ReadCaseFileBytes(*deep.tp, JoinLines(lines), "/cases/largest.lvc");
  deep.ExpectUnchanged("line 798",
                       "Line 1397, field 2: \"Channels\" is not a whole number (the record on line 798 has 3 "
                       "fields where 4 were expected)");

  std::string golden = Golden();
  // Inside quotes, the CR LF belongs to the name and does not end the record.
  golden = ReplaceFirst(golden, "\"Narrows\"", "\"Nar\r\nrows\"");
  TestProgram back;
  ASSERT_TRUE(ReadsAs(back, golden));
  EXPECT_EQ(back->caseData.channels[1].name, "Nar\r\nrows");
  // The runoff line is line 127 now: the name's line end counts.
  ProgramWithCase p;
  ReadCaseFileBytes(*p.tp, ReplaceFirst(golden, "1,\"Runoff\",0.35000002,0.2\r\n", "1,\"Runoff\",0.35000002\r\n"),
                    "/cases/bad.lvc");
  p.ExpectUnchanged("a name over a line end, then a field deleted",
                    "Line 182, field 1: \"Notes\" is not a number (the record on line 127 has 3 fields where 4 were "
                    "expected)");
}

// Not-a-number and the infinities in every spelling the number parser knows, put where
// each reader takes a real (a field no check reads included): each is refused as a
// damaged number, with the reader's own message, and the user's case stays. The same
// places with an ordinary number read, so each place is a real field.
TEST(CaseFile, NonFiniteNumbersFailBothReadersAndKeepTheCase) {
  // These include a quoted spelling and one with blanks around it; each must fail and leave the
  // value it was given.
  const std::vector<std::string> spellings = {"nan",      "NaN",      "NAN",       "-nan",    "nan(1)",
                                              "inf",      "-inf",     "INF",       "Inf",     "-Inf",
                                              "infinity", "Infinity", "-INFINITY", "\"inf\"", " nan "};
  for (const std::string& text : spellings) {
    Real value = 7;
    EXPECT_FALSE(ParseReal(text, value)) << text;
    // A refused text must not write to the value.
    EXPECT_EQ(value, 7) << text;
  }

  struct Place {
    const char* what;
    bool version5;
    std::string before;  // the text of the field and what surrounds it, "#" for the value
    std::string value;   // the value it holds in the fixture
  };
  // Each place holds the text around one real field, with "#" marking where the value goes; the
  // last five places are read by the version 5 reader.
  const std::vector<Place> places = {
      {"a global input", false, "2,\"PRECIPITATION (METERS)\",#,0.2", "0.85"},
      {"a segment's spare real", false, ",-32768,#\r\n", "3.4e+38"},
      {"an observed CV", false, "1,\"TOTAL P MG/M3\",21,#,", "0.1"},
      {"a land-use area", false, "2,\"LandUses\",#,3,", "1.5"},
      {"a runoff CV", false, "1,\"Runoff\",0.35000002,#\r\n", "0.2"},
      {"a segment's area", true, "\"Upper\",2,1,#,", "10"},
      {"an availability factor", true, "\"TOTAL P\",30,0.5,#\r\n", "0.33"},
      {"a tributary's unused real", true, ",0,0,0,0,0,0,0,0,#\r\n\"Farms\"", "0"},
  };
  const std::string golden = Golden();
  const std::string version5 = ReadBytes(CaseDataPath("version5/bin_lvc.lvc"));
  for (const Place& place : places) {
    const std::string& fixture = place.version5 ? version5 : golden;
    const auto hash = place.before.find('#');
    // Builds the fixture text with the field's normal value, checks the fixture really holds it,
    // and then replaces it with the text under test.
    const auto with = [&](const std::string& value) {
      const std::string from = place.before.substr(0, hash) + place.value + place.before.substr(hash + 1);
      EXPECT_NE(fixture.find(from), std::string::npos) << place.what;
      return ReplaceFirst(fixture, from, place.before.substr(0, hash) + value + place.before.substr(hash + 1));
    };
    const auto read = [&](ProgramWithCase& p, const std::string& bytes) {
      if (place.version5) ReadVersion5CaseBytes(*p.tp, bytes);
      else ReadCaseFileBytes(*p.tp, bytes, "/cases/bad.lvc");
    };
    {
      ProgramWithCase p;
      // An ordinary real in the same place must read, which shows the place is a real field and
      // not text.
      read(p, with("2.5"));
      EXPECT_EQ(p.tp->log.errorFlag, 0) << place.what;
    }
    for (const std::string& text : spellings) {
      const std::string what = std::string(place.what) + " holding " + text;
      ProgramWithCase p;
      read(p, with(text));
      if (place.version5) {
        SCOPED_TRACE(what);
        EXPECT_EQ(p.tp->log.errorFlag, 1);
        EXPECT_TRUE(p.tp->caseData == p.before);
        EXPECT_EQ(p.tp->run.caseFile, "/cases/own.lvc");
        EXPECT_EQ(p.tp->resultsValid, 1);
        // The version 5 reader reports through its own box text, with no cause attached.
        EXPECT_EQ(p.tp.host.events, std::vector<std::string>{"box: Error in Translating File "});
      } else {
        p.ExpectUnchanged(what);
      }
    }
  }
}

TEST(CaseFile, RecordCountsAtTheLimitReadAndOneMoreFails) {
  TestProgram tp;
  BuildSampleCase(*tp);
  CaseData& d = tp->caseData;
  FillToTheLimits(d);
  const std::string full = FormatCaseFile(*tp);
  TestProgram back;
  // Counts at the maximum of 50, 100 and 10 must read back unchanged.
  ASSERT_TRUE(ReadsAs(back, full));
  EXPECT_TRUE(back->caseData == d);

  // One record more, complete in every field, behind a header that counts it.
  struct Extra {
    const char* header;
    const char* biggerHeader;
    const char* lastRecord;
    const char* nextHeader;
  };
  // Each entry gives the count header, the same header raised by one, the last record, and the
  // header of the next block.
  const Extra extras[] = {
      {"50,\"Segments\"", "51,\"Segments\"", "50,\"S50\"", "100,\"Tributaries\""},
      {"100,\"Tributaries\"", "101,\"Tributaries\"", "100,\"T100\"", "10,\"Channels\""},
      {"10,\"Channels\"", "11,\"Channels\"", "10,\"C10\"", "8,\"Land Use Export Categories\""},
  };
  for (const Extra& extra : extras) {
    std::string bytes = full;
    const auto first = bytes.find(extra.lastRecord);
    const auto next = bytes.find(extra.nextHeader);
    ASSERT_LT(first, next);
    // Copies the text from the last record up to the next header and inserts it again, which gives
    // one complete extra record.
    bytes.insert(next, bytes.substr(first, next - first));
    bytes = ReplaceFirst(bytes, extra.header, extra.biggerHeader);
    ProgramWithCase p;
    ReadCaseFileBytes(*p.tp, bytes, "/cases/over.lvc");
    // The header's count is now over the maximum, so the read must fail even though every record
    // is complete.
    p.ExpectUnchanged(extra.biggerHeader);
  }

  // The writer keeps to the data model.
  d.Nseg = 51;
  // A count of 51 still writes only 50 segments, so the bytes match the full file.
  EXPECT_EQ(FormatCaseFile(*tp), full);
}

TEST(CaseFile, CountsOfZeroOrBelowReadNoRecordsAndAreStoredAsZero) {
  // Remove the records of every block and give the headers negative or zero counts.
  std::string golden = Golden();
  // Replaces everything from a block's header up to the next block's header with just the new
  // header line, which removes all of that block's records.
  auto cut = [&](const std::string& header, const std::string& newHeader, const std::string& next) {
    const auto start = golden.find(header);
    const auto end = golden.find(next);
    golden.replace(start, end - start, newHeader + "\r\n");
  };
  // Negative, zero and the most negative 16-bit counts must each read no records.
  cut("3,\"Segments\"", "-3,\"Segments\"", "5,\"Tributaries\"");
  cut("5,\"Tributaries\"", "0,\"Tributaries\"", "2,\"Channels\"");
  cut("2,\"Channels\"", "-32768,\"Channels\"", "8,\"Land Use Export Categories\"");
  TestProgram tp;
  ASSERT_TRUE(ReadsAs(tp, golden));
  EXPECT_EQ(tp->caseData.Nseg, 0);
  EXPECT_EQ(tp->caseData.Ntrib, 0);
  EXPECT_EQ(tp->caseData.Npipe, 0);
  // The blocks after the emptied ones must still read in place, down to the last land use and the
  // last note.
  EXPECT_EQ(tp->caseData.landUses[8].name, "Other");
  EXPECT_EQ(tp->caseData.notes[10], "Last note");
}

TEST(CaseFile, NamesWithQuotesAndLineEndsStayReadable) {
  TestProgram tp;
  BuildSampleCase(*tp);
  CaseData& d = tp->caseData;
  d.segments[1].name = "The \"Deep\" Hole";
  d.tributaries[2].name = "Creek, \"East\"";
  d.channels[1].name = "\"";
  d.landUses[1].name = "two\r\nlines";
  d.title = "title\nwith a line end";
  d.notes[3] = "note\rwith a CR";
  const std::string bytes = FormatCaseFile(*tp);
  // On writing, double quotes inside a name become single quotes, so the quoting of the file stays
  // intact.
  EXPECT_NE(bytes.find("1,\"The 'Deep' Hole\",2,1,"), std::string::npos);
  // A line end in the title is written as a blank, since the title takes a line of its own.
  EXPECT_NE(bytes.find("\r\ntitle with a line end\r\n"), std::string::npos);

  TestProgram back;
  ASSERT_TRUE(ReadsAs(back, bytes));
  EXPECT_EQ(back->caseData.segments[1].name, "The 'Deep' Hole");
  EXPECT_EQ(back->caseData.tributaries[2].name, "Creek, 'East'");
  EXPECT_EQ(back->caseData.channels[1].name, "'");
  // Each of CR and LF becomes a blank, so CR LF gives two blanks.
  EXPECT_EQ(back->caseData.landUses[1].name, "two  lines");
  EXPECT_EQ(back->caseData.title, "title with a line end");
  EXPECT_EQ(back->caseData.notes[3], "note with a CR");
  // This note comes from the sample case: leading blanks in a note are kept, unlike blanks around
  // an unquoted field.
  EXPECT_EQ(back->caseData.notes[4], "  leading blanks stay");
  // The changed text is stable: writing what was read gives the same bytes again.
  EXPECT_EQ(FormatCaseFile(*back), bytes);
}

TEST(CaseFile, TextIsWindows1252OnDiskAndUtf8InMemory) {
  EXPECT_EQ(EncodeWindows1252("caf\u00e9 \u20ac\u2014\u0178"), "caf\xe9 \x80\x97\x9f");
  EXPECT_EQ(DecodeWindows1252("caf\xe9 \x80\x97\x9f"), "caf\u00e9 \u20ac\u2014\u0178");
  // Characters the code page cannot hold, and malformed UTF-8, become "?".
  EXPECT_EQ(EncodeWindows1252("\u4e2d\u6587 \U0001F600 \u0080 \xff\xc3"), "?? ? ? ??");
  // Every byte decodes to a character that encodes back to it.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // Every byte from 0 to 255 has to survive decoding to UTF-8 and encoding back.
  EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all)), all);

  TestProgram tp;
  BuildSampleCase(*tp);
  tp->caseData.segments[3].name = "\u6e56 Lake";
  TestProgram back;
  ASSERT_TRUE(ReadsAs(back, FormatCaseFile(*tp)));
  // A character the code page cannot hold is lost on writing, so it reads back as "?".
  EXPECT_EQ(back->caseData.segments[3].name, "? Lake");
}

TEST(CaseFile, DebugModeTellsThatTheOutputIsCleared) {
  TestProgram tp;
  tp->run.debugMode = 1;
  ASSERT_TRUE(ReadsAs(tp, Golden()));
  // In debug mode a box naming the step comes before the usual events.
  const std::vector<std::string> events = {"box: N3: clear output from readlvc in Module1", "clear output",
                                           "check output destination", "status: Ready"};
  EXPECT_EQ(tp.host.events, events);
}

TEST(CaseFile, ASuccessfulReadResetsWhatTheOldCaseLeft) {
  ProgramWithCase p;
  // Records past the new case's counts, and fields the new case never sets, must not survive the
  // read.
  p.tp->caseData.tributaries[5].name = "left over";
  p.tp->caseData.Ntrib = 7;
  p.tp->caseData.tributaries[7].name = "seventh";
  ASSERT_TRUE(ReadsAs(p.tp, Golden(), "/cases/next.lvc"));
  TestProgram expected;
  BuildSampleCase(*expected);
  EXPECT_TRUE(p.tp->caseData == expected->caseData);
  // Tributary 7 lies past the golden file's count of 5, yet it is still cleared.
  EXPECT_EQ(p.tp->caseData.tributaries[7].name, "");
  EXPECT_EQ(p.tp->log.messageText, "");
  EXPECT_EQ(p.tp->log.messageCount, 0);
  EXPECT_EQ(p.tp->results.predictedVariance[1][2], 0);
  EXPECT_EQ(p.tp->run.caseFile, "/cases/next.lvc");
  EXPECT_EQ(p.tp->run.caseFolder, "/cases");
  EXPECT_EQ(p.tp->resultsValid, 0);
}

TEST(CaseFile, AFailedWriteLeavesTheOldFile) {
  TestProgram tp;
  BuildSampleCase(*tp);
  TemporaryFolder folder;

  // A missing parent folder makes the write fail before anything is written.
  EXPECT_FALSE(WriteCaseFile(*tp, folder.File("no such folder/case.lvc")));

  // The target is a folder: the rename fails and nothing is left behind.
  std::filesystem::create_directory(folder.File("taken.lvc"));
  EXPECT_FALSE(WriteCaseFile(*tp, folder.File("taken.lvc")));
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken.lvc")));
  // A count of one entry means only the folder that was in the way is left, with no temporary file
  // beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

  // The disk takes no more than 100 bytes: the old file stays as it was.
  const std::string target = folder.File("case.lvc");
  WriteBytes(target, "old contents");
  {
    testsupport::FileSizeLimit limit(100);
    // The limit applies only inside this scope, so the write after it runs with no limit.
    EXPECT_FALSE(WriteCaseFile(*tp, target));
  }
  EXPECT_EQ(ReadBytes(target), "old contents");
  // Two entries, the folder and case.lvc, show that the failed write left no partial file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);

  ASSERT_TRUE(WriteCaseFile(*tp, target));
  EXPECT_EQ(ReadBytes(target), Golden());
  // A successful overwrite also leaves no temporary file, and the entry count stays at two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(CaseFile, AnOverwrittenFileKeepsItsPermissions) {
  TestProgram tp;
  BuildSampleCase(*tp);
  TemporaryFolder folder;
  const std::string target = folder.File("case.lvc");
  WriteBytes(target, "old");
  namespace fs = std::filesystem;
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteCaseFile(*tp, target));
  // The replaced file must keep the exact mode set above, not take a default one.
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(CaseFile, ReadOnlyFilesAndLinksAreRespected) {
  TestProgram tp;
  BuildSampleCase(*tp);
  TemporaryFolder folder;
  namespace fs = std::filesystem;

  // A file the user made read-only is not replaced behind its back.
  const std::string locked = folder.File("locked.lvc");
  WriteBytes(locked, "old");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // With no write permission for the owner, the write is refused and the old bytes stay.
  EXPECT_FALSE(WriteCaseFile(*tp, locked));
  EXPECT_EQ(ReadBytes(locked), "old");

  // Through a link, the file it names gets the case and the link stays a link.
  const std::string real = folder.File("real.lvc");
  const std::string link = folder.File("link.lvc");
  WriteBytes(real, "old");
  fs::create_symlink(real, link);
  // The link's target is written, and the link itself is not replaced by a regular file.
  ASSERT_TRUE(WriteCaseFile(*tp, link));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(ReadBytes(real), Golden());
}
