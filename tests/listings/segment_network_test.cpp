/*
 * Checks the Segment Network listing, which writes one block for each segment: its number and
 * name, its outflow segment, then the tributaries and channels attached to it, with a type name
 * for each tributary and a target segment for each channel. FillNetwork builds a three-segment
 * case by hand with awkward entries: a tributary on segment 0, one on a number above Nseg, and a
 * channel out of the water body. The listing tests compare cell text and alignment, partly over
 * the whole sheet and partly cell by cell. The last test runs the case_listing tool through a
 * shell in the fixture folder and checks its exit status and output for a good case, a missing
 * file, a pipe and an unknown listing name.
 */
#include "listings/segment_network.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "listing_fixture.h"
#include "run_command.h"
#include "workbook/link.h"

namespace {

using casemodel::Program;

// Casts to the model's integer type so the helpers and case tables can use plain int literals.
casemodel::Int I(int value) { return static_cast<casemodel::Int>(value); }

constexpr listingtest::ListingSheet kNetwork{"Segment Network", "A4"};

void SetTributary(casemodel::Tributary& trib, const char* name, int segment, int type) {
  trib.name = name;
  trib.tribSegment = I(segment);
  trib.tribType = I(type);
}

void SetChannel(casemodel::Channel& channel, const char* name, int from, int to) {
  channel.name = name;
  channel.fromSegment = I(from);
  channel.toSegment = I(to);
}

// Three segments, East Bay and North Arm into Main Pool and Main Pool out; tributaries
// on no segment and on a number without a segment; a channel out of the water body.
void FillNetwork(Program& program) {
  casemodel::CaseData& data = program.caseData;
  data.title = "Network";
  program.run.caseFile = "network.lvc";
  data.Nseg = 3;
  data.segments[1].name = "North Arm";
  data.segments[1].outflowSegment = 2;
  data.segments[2].name = "Main Pool";
  data.segments[2].outflowSegment = 0;
  data.segments[3].name = "East Bay";
  data.segments[3].outflowSegment = 2;
  // Slot Nseg+1 holds the whole water body's name. The listing must not show it when segment
  // number 4 is given, as the second test checks with an empty name.
  data.segments[4].name = "Area-Wtd Mean";
  // Old Mill Drain sits on segment 0 and Lost Brook on 7, beyond Nseg, so neither appears in the
  // listing. Intake has type 4 on segment 1 and is listed there as Reservoir Outflow.
  data.Ntrib = 5;
  SetTributary(data.tributaries[1], "Cedar Creek", 1, 1);
  SetTributary(data.tributaries[2], "Old Mill Drain", 0, 3);
  SetTributary(data.tributaries[3], "Town Works", 3, 3);
  SetTributary(data.tributaries[4], "Intake", 1, 4);
  SetTributary(data.tributaries[5], "Lost Brook", 7, 1);
  data.Npipe = 2;
  // Narrows is listed only under segment 1, its from-segment, and not under 3; Spillway goes from
  // 3 to 0 and shows "00 Out of Reservoir".
  SetChannel(data.channels[1], "Narrows", 1, 3);
  SetChannel(data.channels[2], "Spillway", 3, 0);
}

struct ToolRun {
  // Stays -1 until a run fills it from the command's result.
  int status = -1;
  std::string out;
};

// case_listing run in the fixture folder, so the case's path is its bare name.
ToolRun RunCaseListing(const std::string& arguments) {
  // The tool runs from the fixture folder, so a bare case name such as chain.lvc resolves. The
  // caller quotes the arguments, and stderr is discarded, so out holds standard output only.
  const std::string command = "cd '" + std::string(LIMNOVA_TEST_DATA) + "/listings' && '" +
                              std::string(LIMNOVA_CASE_LISTING) + "' " + arguments + " 2>/dev/null";
  ToolRun run;
  const testsupport::CommandOutput result = testsupport::RunCommand(command);
  run.out = result.text;
  run.status = result.status;
  return run;
}

}  // namespace

// Tributaries on segment 0 or on a number without a segment are listed nowhere; a
// channel only under its from-segment; a segment without either takes two lines.
TEST(SegmentNetworkListing, EachSegmentWithItsTributariesAndChannels) {
  testsupport::TestProgram tp;
  kNetwork.LinkMarkers(*tp);
  FillNetwork(*tp);
  ASSERT_TRUE(listings::ListSegmentNetwork(*tp));
  EXPECT_EQ(kNetwork.Sheet(*tp).Name(), "Segment Network");
  // Consecutive segment blocks are separated by one blank row. Segment 2 has neither tributary nor
  // channel, so its block takes only the Segment and Outflow Segment lines, rows 12 and 13. A
  // channel target is written as a two-digit number followed by a name, as in "03 East Bay".
  EXPECT_EQ(listingtest::Dump(kNetwork.Sheet(*tp)),
            "A1 | Network | bold\n"
            "B1 |  | bold\n"
            "A2 | File: | bold\n"
            "B2 | network.lvc | bold\n"
            "A4 | Segment & Tributary Network | bold\n"
            "A6 | --------Segment: | right\n"
            "B6 | 1 | center\n"
            "C6 | North Arm\n"
            "A7 | Outflow Segment: | right\n"
            "B7 | 2 | center\n"
            "C7 | Main Pool\n"
            "A8 | Tributary: | right\n"
            "B8 | 1 | center\n"
            "C8 | Cedar Creek\n"
            "D8 | Type: | right\n"
            "E8 | Monitored Inflow\n"
            "A9 | Tributary: | right\n"
            "B9 | 4 | center\n"
            "C9 | Intake\n"
            "D9 | Type: | right\n"
            "E9 | Reservoir Outflow\n"
            "A10 | Channel: | right\n"
            "B10 | 1 | center\n"
            "C10 | Narrows\n"
            "D10 |  To Segment: | right\n"
            "E10 | 03 East Bay\n"
            "A12 | --------Segment: | right\n"
            "B12 | 2 | center\n"
            "C12 | Main Pool\n"
            "A13 | Outflow Segment: | right\n"
            "B13 | 0 | center\n"
            "C13 | Out of Reservoir\n"
            "A15 | --------Segment: | right\n"
            "B15 | 3 | center\n"
            "C15 | East Bay\n"
            "A16 | Outflow Segment: | right\n"
            "B16 | 2 | center\n"
            "C16 | Main Pool\n"
            "A17 | Tributary: | right\n"
            "B17 | 3 | center\n"
            "C17 | Town Works\n"
            "D17 | Type: | right\n"
            "E17 | Point Source\n"
            "A18 | Channel: | right\n"
            "B18 | 2 | center\n"
            "C18 | Spillway\n"
            "D18 |  To Segment: | right\n"
            "E18 | 00 Out of Reservoir\n");
  // Slot 0 keeps its name for whoever reads it next.
  EXPECT_EQ(tp->caseData.segments[0].name, "Out of Reservoir");
}

// Only 0..Nseg name a segment: the slot above Nseg is the whole water body.
TEST(SegmentNetworkListing, SegmentNumbersWithoutASegmentShowNoName) {
  struct Case {
    int segment;
    const char* outflowName;
    const char* channelTarget;
  };
  // Out-of-range numbers, 4 and 51 above Nseg and -1 below 0, give an empty outflow name and a
  // channel target made of the number and a trailing space alone. The number itself keeps two
  // digits with a leading zero, 3 → 03 and -1 → -01.
  const Case cases[] = {
      {0, "Out of Reservoir", "00 Out of Reservoir"},
      {3, "East Bay", "03 East Bay"},
      {4, "", "04 "},
      {51, "", "51 "},
      {-1, "", "-01 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    testsupport::TestProgram tp;
    kNetwork.LinkMarkers(*tp);
    FillNetwork(*tp);
    // Both are set to the same number so that segment 1's outflow name in C7 and its channel
    // target in E10 are checked for the same value.
    tp->caseData.segments[1].outflowSegment = I(c.segment);
    tp->caseData.channels[1].toSegment = I(c.segment);
    ASSERT_TRUE(listings::ListSegmentNetwork(*tp));
    sheets::Worksheet& sheet = kNetwork.Sheet(*tp);
    // B7 shows the number unchanged even when no segment has that number.
    EXPECT_EQ(sheet.Range("B7").Text(), std::to_string(c.segment));
    EXPECT_EQ(sheet.Range("C7").Text(), c.outflowName);
    EXPECT_EQ(sheet.Range("E10").Text(), c.channelTarget);
  }
}

TEST(SegmentNetworkListing, TributaryTypeNamesOnlyForNamedCodes) {
  struct Case {
    int type;
    const char* name;
  };
  // Codes 1, 2 and 5 have names, and 3 and 4 are covered by FillNetwork. The codes 0, 6, 9 and -1
  // give an empty type name, while the "Type:" label stays.
  const Case cases[] = {{1, "Monitored Inflow"},
                        {2, "Non Point Inflow"},
                        {5, "Downstream Boundary"},
                        {0, ""},
                        {6, ""},
                        {9, ""},
                        {-1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    testsupport::TestProgram tp;
    kNetwork.LinkMarkers(*tp);
    FillNetwork(*tp);
    // Filling slot 6 shows that a code above the count is not looked up, even when the table has
    // an entry there.
    tp->labels.tribTypeNames[6] = "Not a type";  // beyond NtribTypes
    tp->caseData.tributaries[1].tribType = I(c.type);
    ASSERT_TRUE(listings::ListSegmentNetwork(*tp));
    EXPECT_EQ(kNetwork.Sheet(*tp).Range("D8").Text(), "Type:");
    EXPECT_EQ(kNetwork.Sheet(*tp).Range("E8").Text(), c.name);
  }
}

TEST(SegmentNetworkListing, NothingWithoutItsTemplateSheet) {
  testsupport::TestProgram tp;
  // Only a "Case Data" sheet is linked, so the listing has no sheet to write to and returns false.
  listingtest::LinkTestTemplate(*tp, {"Case Data"}, {});
  EXPECT_FALSE(listings::ListSegmentNetwork(*tp));
}

// The case_listing tool: a case file and a sheet name in, the listing as text out.
TEST(CaseListingTool, PrintsTheNamedListingAndReportsBadArguments) {
  // The lower-case sheet name still selects the Segment Network listing, and its text must match
  // the golden file.
  const ToolRun network = RunCaseListing("chain.lvc 'segment network'");
  EXPECT_EQ(network.status, 0);
  listingtest::ExpectGolden(network.out, "segment_network_chain_tool.txt");

  const ToolRun missing = RunCaseListing("no_such_case.lvc 'Segment Network'");
  // Exit status 2 means the case could not be read, here because the file is missing, and nothing
  // is printed.
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");

  // A pipe stands in the case file's place; the error goes to stderr and names the pipe's path.
  const testsupport::PipeRun pipe = testsupport::RunToolOnPipe(LIMNOVA_CASE_LISTING, "case.lvc", "'Segment Network'");
  EXPECT_EQ(pipe.status, 2);
  EXPECT_EQ(pipe.errors, "case_listing: cannot read " + pipe.pipe + "\n");

  const ToolRun unknown = RunCaseListing("chain.lvc 'Network Summary'");
  // Exit status 3 means the name matches no listing.
  EXPECT_EQ(unknown.status, 3);
  EXPECT_EQ(unknown.out, "");
}
