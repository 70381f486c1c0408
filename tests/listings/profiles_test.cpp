/*
 * Checks the Profiles listing, which writes a segment list and then tables by variable for
 * predicted and observed values, observed/predicted ratios and standard errors, with one column
 * for each segment and a Mean column. The two hand-built tests write values straight into the
 * results and the segment observations without a model run, and compare the whole sheet output,
 * formats included, with expected text. The third test reads a fixture, runs the model without
 * error analysis and inspects only the last rows. Each test links the sheet markers first, then
 * fills or runs the case, then requires ListProfiles to return true.
 */
#include "listings/profiles.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/run_driver.h"
#include "listing_fixture.h"
#include "workbook/link.h"

namespace {

using namespace casemodel;

// The listing starts at A4, where the segment table heading appears in every expected dump.
constexpr listingtest::ListingSheet kProfiles{"Profiles", "A4"};

// Two segments and the whole water body set by hand, no run, cut to the first Nseg.
// Total P everywhere but observed in Upper and the whole water body only, without CV in
// the latter; chlorophyll-a predicted but observed nowhere; an oxygen depletion
// observed in Lower and predicted nowhere.
void HandBuilt(Program& program, int Nseg) {
  // Segment slot 3 is one past the two named segments and serves as the whole water body, which
  // the tables show in the Mean column: E12 holds its predicted total P of 35.
  listingtest::HandBuiltSegments(program, {"Upper", "Lower"});
  CaseData& data = program.caseData;
  // A zero observed value or a zero variance is what leaves a cell blank. For example, {2,
  // TotalPConc, 30, 36, 0, 0} gives Lower a predicted 30.0 and a predicted standard error of 6.0,
  // the root of 36, while its observed cell D17 stays empty.
  const struct {
    int s, v;
    Real predicted, variance, observed, observedCv;
  } values[] = {
      {1, TotalPConc, 40, 100, 52, 0.1f},  {2, TotalPConc, 30, 36, 0, 0},  {3, TotalPConc, 35, 0, 45, 0},
      {1, ChlorophyllA, 16, 10.24f, 0, 0}, {3, ChlorophyllA, 12, 0, 0, 0}, {2, HypolimneticO2Depletion, 0, 0, 5, 0.2f},
  };
  for (const auto& value : values) {
    program.results.predicted[value.s][value.v] = value.predicted;
    program.results.predictedVariance[value.s][value.v] = value.variance;
    data.segments[value.s].observed[value.v] = {value.observed, value.observedCv};
  }
  // Nseg is set after the values, so with Nseg 1 segments 2 and 3 still hold data; the listing has
  // to leave them out by itself.
  data.Nseg = static_cast<Int>(Nseg);
}

// The heading row of a two-segment table.
std::string HeadingRow(int row) {
  const std::string r = std::to_string(row);
  // Column B is skipped: segment numbers start in C, and the right-aligned Mean heading follows
  // the last segment.
  return "A" + r + " | Variable  Segment--> | bold | underline\n" + "C" + r + " | 1 | bold | underline\n" + "D" + r +
         " | 2 | bold | underline\n" + "E" + r + " | Mean | right | bold | underline\n";
}

// Every value cell has its format, filled or not; a variable takes a line in a table
// only where some column has a positive value; "Mean" comes last.
TEST(Profiles, SeveralSegments) {
  testsupport::TestProgram tp;
  kProfiles.LinkMarkers(*tp);
  HandBuilt(*tp, 2);
  ASSERT_TRUE(listings::ListProfiles(*tp));
  // Recorded puts a status line naming the sheet before the cells. In the ratio table, Upper shows
  // 52/40 = 1.3 and the water body 45/35 ≈ 1.29, shown as 1.3; Lower has no observed total P, so
  // D22 is blank. HOD-V appears only in observed tables because it is never predicted, and the
  // observed standard error of 5.2 is 52 × 0.1.
  EXPECT_EQ(listingtest::Recorded(tp),
            "status: Profiles\n"
            "\n"
            "A1 | Hand built | bold\n"
            "B1 |  | bold\n"
            "A2 | File: | bold\n"
            "B2 | hand.lvc | bold\n"
            "A4 | Segment | center | bold\n"
            "B4 |  Name | bold\n"
            "A5 | 1\nB5 |  Upper\n"
            "A6 | 2\nB6 |  Lower\n"
            "A7 | Mean | right\nB7 |  Area-Wtd Mean\n"
            "A10 | PREDICTED CONCENTRATIONS: | bold\n" +
                HeadingRow(11) +
                "A12 | TOTAL P MG/M3\nC12 | 40.0 | 0.0\nD12 | 30.0 | 0.0\nE12 | 35.0 | 0.0\n"
                "A13 | CHL-A MG/M3\nC13 | 16.0 | 0.0\nD13 |  | 0.0\nE13 | 12.0 | 0.0\n"
                "A15 | OBSERVED CONCENTRATIONS: | bold\n" +
                HeadingRow(16) +
                "A17 | TOTAL P MG/M3\nC17 | 52.0 | 0.0\nD17 |  | 0.0\nE17 | 45.0 | 0.0\n"
                "A18 | HOD-V MG/M3-DAY\nC18 |  | 0.0\nD18 | 5.0 | 0.0\nE18 |  | 0.0\n"
                "A20 | OBSERVED/PREDICTED RATIOS: | bold\n" +
                HeadingRow(21) +
                "A22 | TOTAL P MG/M3\nC22 | 1.3 | 0.0\nD22 |  | 0.0\nE22 | 1.3 | 0.0\n"
                "A24 | OBSERVED STANDARD ERRORS | bold\n" +
                HeadingRow(25) +
                "A26 | TOTAL P MG/M3\nC26 | 5.2 | 0.0\nD26 |  | 0.0\nE26 |  | 0.0\n"
                "A27 | HOD-V MG/M3-DAY\nC27 |  | 0.0\nD27 | 1.0 | 0.0\nE27 |  | 0.0\n"
                "A29 | PREDICTED STANDARD ERRORS | bold\n" +
                HeadingRow(30) +
                "A31 | TOTAL P MG/M3\nC31 | 10.0 | 0.0\nD31 | 6.0 | 0.0\nE31 |  | 0.0\n"
                "A32 | CHL-A MG/M3\nC32 | 3.2 | 0.0\nD32 |  | 0.0\nE32 |  | 0.0\n");
}

// With one segment each table has its heading and column C only, and the segment list has no Mean
// row, so every title moves up two rows. Lower's observed oxygen depletion leaves with it, so the
// observed tables keep total P alone.
TEST(Profiles, OneSegmentHasNoMeanColumn) {
  testsupport::TestProgram tp;
  kProfiles.LinkMarkers(*tp);
  HandBuilt(*tp, 1);
  ASSERT_TRUE(listings::ListProfiles(*tp));
  // Dump reads the sheet itself, so unlike Recorded it has no status line.
  EXPECT_EQ(listingtest::Dump(kProfiles.Sheet(*tp)),
            "A1 | Hand built | bold\n"
            "B1 |  | bold\n"
            "A2 | File: | bold\n"
            "B2 | hand.lvc | bold\n"
            "A4 | Segment | center | bold\n"
            "B4 |  Name | bold\n"
            "A5 | 1\nB5 |  Upper\n"
            "A8 | PREDICTED CONCENTRATIONS: | bold\n"
            "A9 | Variable  Segment--> | bold | underline\nC9 | 1 | bold | underline\n"
            "A10 | TOTAL P MG/M3\nC10 | 40.0 | 0.0\n"
            "A11 | CHL-A MG/M3\nC11 | 16.0 | 0.0\n"
            "A13 | OBSERVED CONCENTRATIONS: | bold\n"
            "A14 | Variable  Segment--> | bold | underline\nC14 | 1 | bold | underline\n"
            "A15 | TOTAL P MG/M3\nC15 | 52.0 | 0.0\n"
            "A17 | OBSERVED/PREDICTED RATIOS: | bold\n"
            "A18 | Variable  Segment--> | bold | underline\nC18 | 1 | bold | underline\n"
            "A19 | TOTAL P MG/M3\nC19 | 1.3 | 0.0\n"
            "A21 | OBSERVED STANDARD ERRORS | bold\n"
            "A22 | Variable  Segment--> | bold | underline\nC22 | 1 | bold | underline\n"
            "A23 | TOTAL P MG/M3\nC23 | 5.2 | 0.0\n"
            "A25 | PREDICTED STANDARD ERRORS | bold\n"
            "A26 | Variable  Segment--> | bold | underline\nC26 | 1 | bold | underline\n"
            "A27 | TOTAL P MG/M3\nC27 | 10.0 | 0.0\n"
            "A28 | CHL-A MG/M3\nC28 | 3.2 | 0.0\n");
}

// Without error analysis every predicted variance is 0: the last table is its title and
// heading row alone.
TEST(Profiles, NoErrorAnalysisLeavesTheLastTableEmpty) {
  testsupport::TestProgram tp;
  kProfiles.LinkMarkers(*tp);
  listingtest::ReadFixtureCase(*tp, "chain.lvc");
  // Error analysis is turned off before the run, so every predicted variance comes out 0.
  tp->caseData.modelOptions[ErrorAnalysisOption] = NoErrorAnalysis;
  engine::RunModel(*tp);
  ASSERT_EQ(tp->resultsValid, 1) << tp->log.messageText;
  ASSERT_TRUE(listings::ListProfiles(*tp));
  sheets::Worksheet& sheet = kProfiles.Sheet(*tp);
  // The last used row is the first row of the used range plus its row count minus one; a range
  // starting at row 1 with 30 rows ends at 30.
  const int last = sheet.UsedRange().Row() + sheet.UsedRange().RowCount() - 1;
  EXPECT_EQ(sheet.Cells(last - 1, 1).Text(), "PREDICTED STANDARD ERRORS");
  EXPECT_EQ(sheet.Cells(last, 1).Text(), "Variable  Segment-->");
  // Columns count from 1 at A. With chain.lvc's three segments in C to E, the Mean heading lands
  // in column 6, F.
  EXPECT_EQ(sheet.Cells(last, 6).Text(), "Mean");
}

}  // namespace
