#include "listings/case_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing_fixture.h"
#include "workbook/link.h"

namespace {

using casemodel::Program;

constexpr listingtest::ListingSheet kCaseData{"Case Data", "A3"};

casemodel::MeanCv Mc(double mean, double cv) { return {static_cast<float>(mean), static_cast<float>(cv)}; }
casemodel::Int I(int value) { return static_cast<casemodel::Int>(value); }

// Every field its own value, so a value in the wrong column shows in the dump.
void FillDistinctCase(Program& program) {
  casemodel::CaseData& data = program.caseData;
  data.title = "Distinct Values";
  program.run.caseFile = "distinct.lvc";
  data.notes[1] = "First note, long enough to run over the cells to its right";
  data.notes[3] = "Third note";
  for (int g = 1; g <= 4; ++g) data.globalInputs[g] = Mc(g + 0.5, g / 100.0);
  for (int k = 1; k <= 5; ++k) data.atmosLoads[k] = Mc(k * 10 + 1, k / 10.0 + 0.01);
  const int codes[] = {0, 1, 9, 2, 4, 5, 2, 0, 3, 1, 7, 2};  // option 11 has no code 7
  for (int o = 1; o <= 12; ++o) data.modelOptions[o] = I(codes[o - 1]);

  data.Nseg = 2;
  for (int s = 1; s <= 2; ++s) {
    casemodel::Segment& seg = data.segments[s];
    const int base = 100 * s;
    seg.name = "Basin " + std::to_string(s);
    seg.outflowSegment = I(s == 1 ? 2 : 0);
    seg.segmentGroup = I(s + 4);
    seg.surfaceArea = static_cast<float>(base + 1);
    seg.meanDepth = static_cast<float>(base + 2);
    seg.length = static_cast<float>(base + 3);
    seg.mixedLayerDepth = Mc(base + 4, 0.04);
    seg.hypolimneticThickness = Mc(base + 5, 0.05);
    seg.nonAlgalTurbidity = Mc(base + 6, 0.06);
    for (int k = 1; k <= 3; ++k) seg.internalLoads[k] = Mc(base + 10 + k, 0.1 * k);
    for (int v = 1; v <= 9; ++v) seg.observed[v] = Mc(base + 20 + v, 0.01 * v);
    for (int c = 1; c <= 9; ++c) seg.calibrationFactors[c] = Mc(s + 0.1 * c, 0.02 * c);
  }
  // The run's working copy differs: the listing shows the case's own input.
  program.results.workMixedDepth[1] = Mc(77, 0.7);

  data.Ntrib = 2;
  for (int t = 1; t <= 2; ++t) {
    casemodel::Tributary& trib = data.tributaries[t];
    const int base = 1000 * t;
    trib.name = "Trib " + std::to_string(t);
    trib.tribSegment = I(t);
    trib.tribType = I(t + 1);
    trib.drainageArea = static_cast<float>(base + 1);
    trib.flow = Mc(base + 2, 0.02);
    for (int k = 1; k <= 5; ++k) trib.inflowConc[k] = Mc(base + 10 + k, 0.1 + 0.01 * k);
  }
  for (int u = 1; u <= 8; ++u) data.tributaries[2].landUseAreas[u] = static_cast<float>(2000 + 100 * u);

  data.Npipe = 1;
  data.channels[1] = {"Cut", 1, 2, Mc(3001, 0.31), Mc(3002, 0.32)};

  for (int u = 1; u <= 8; ++u) {
    casemodel::LandUse& use = data.landUses[u];
    use.name = "Use " + std::to_string(u);
    use.runoff = Mc(0.1 * u, 0.01 * u);
    for (int k = 1; k <= 5; ++k) use.exportConc[k] = Mc(u * 100 + k, 0.05 * k);
  }
}

}  // namespace

TEST(CaseDataListing, DistinctCaseOverMarkerBlocks) {
  testsupport::TestProgram tp;
  kCaseData.LinkMarkers(*tp);
  FillDistinctCase(*tp);
  ASSERT_TRUE(listings::ListCaseData(*tp));
  EXPECT_EQ(kCaseData.Sheet(*tp).Name(), "Case Data");
  listingtest::ExpectGolden(listingtest::Dump(kCaseData.Sheet(*tp)), "case_data_distinct_markers.txt");
}

// Each block starts two rows below the last row written; a block without records ends
// on its heading, and a block that is not written takes no rows.
TEST(CaseDataListing, BlocksFollowOneAnother) {
  struct Case {
    const char* what;
    int nseg, ntrib, npipe;
    bool areas, runoff;
    int obswq, calib, tribs, areasTop, transport, exportTop, last;  // row offsets, -1 absent
  };
  const Case cases[] = {
      {"every block", 2, 3, 1, true, true, 32, 38, 44, 51, 58, 63, 75},
      {"no channels", 2, 3, 0, true, true, 32, 38, 44, 51, -1, 58, 70},
      {"no land-use areas", 2, 3, 1, false, true, 32, 38, 44, -1, 51, 56, 68},
      {"no runoff", 2, 3, 1, true, false, 32, 38, 44, 51, 58, -1, 63},
      {"none of the optional blocks", 2, 3, 0, false, false, 32, 38, 44, -1, -1, -1, 51},
      {"channels only", 2, 3, 2, false, false, 32, 38, 44, -1, 51, -1, 57},
      {"no segments, no tributaries", 0, 0, 1, true, true, 30, 34, 38, -1, 42, 47, 59},  // slot 0's areas
      {"one segment, no tributaries", 1, 0, 0, false, false, 31, 36, 41, -1, -1, -1, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TestProgram tp;
    kCaseData.LinkMarkers(*tp);
    casemodel::CaseData& data = tp->caseData;
    data.Nseg = static_cast<casemodel::Int>(c.nseg);
    data.Ntrib = static_cast<casemodel::Int>(c.ntrib);
    data.Npipe = static_cast<casemodel::Int>(c.npipe);
    // Areas of a tributary beyond Ntrib do not count.
    data.tributaries[c.ntrib + 1].landUseAreas[1] = 5;
    if (c.areas) data.tributaries[c.ntrib].landUseAreas[8] = 0.5f;  // slot 0 when Ntrib is 0
    if (c.runoff) data.landUses[8].runoff.mean = 0.2f;
    ASSERT_TRUE(listings::ListCaseData(*tp));
    sheets::Worksheet& sheet = kCaseData.Sheet(*tp);
    EXPECT_EQ(kCaseData.FindRow(*tp, "<header_in_top>"), 0);
    EXPECT_EQ(kCaseData.FindRow(*tp, "<header_in_obswq>"), c.obswq);
    EXPECT_EQ(kCaseData.FindRow(*tp, "<header_in_calibfactors>"), c.calib);
    EXPECT_EQ(kCaseData.FindRow(*tp, "<header_in_tribs>"), c.tribs);
    EXPECT_EQ(kCaseData.FindRow(*tp, "<header_in_areas>"), c.areasTop);
    EXPECT_EQ(kCaseData.FindRow(*tp, "<header_in_transport>"), c.transport);
    EXPECT_EQ(kCaseData.FindRow(*tp, "<header_in_export>"), c.exportTop);
    EXPECT_EQ(kCaseData.FindRow(*tp, "<header_in_last>"), c.last);
    // The first coefficient on the row below the last block's top.
    EXPECT_EQ(sheet.Range("D" + std::to_string(c.last + 4)).Text(), "1");
  }
}

// The text of a code is the dictionary's text at code + 1, and only for the codes the
// option offers.
TEST(CaseDataListing, OptionTextOnlyForOfferedCodes) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {0, "NOT COMPUTED"}, {1, "2ND ORDER, AVAIL P"}, {9, "1ST ORDER, LOAD EXP .549"}, {10, ""}, {12, ""}, {-1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    testsupport::TestProgram tp;
    kCaseData.LinkMarkers(*tp);
    tp->dictionary.optionTexts[casemodel::PhosphorusOption][11] = "NOT A CHOICE";  // past the ten choices
    tp->caseData.modelOptions[casemodel::PhosphorusOption] = static_cast<casemodel::Int>(c.code);
    ASSERT_TRUE(listings::ListCaseData(*tp));
    sheets::Worksheet& sheet = kCaseData.Sheet(*tp);
    // Option 2 is on row offset 12 + 2 from A3.
    EXPECT_EQ(sheet.Range("J17").Text(), std::to_string(c.code));
    EXPECT_EQ(sheet.Range("J17").Alignment(), sheets::HorizontalAlignment::Center);
    EXPECT_EQ(sheet.Range("K17").Text(), c.text);
  }
}

// Notes never wrap, even where the heading block's cells do; an empty note leaves its
// cell empty.
TEST(CaseDataListing, NotesRunOnWithoutWrapping) {
  testsupport::TestProgram tp;
  kCaseData.LinkMarkers(*tp);
  workbook::Link(*tp).Hdr()->Range("header_in_top").SetWrapText(true);
  tp->caseData.notes[1] = "A note longer than its column";
  tp->caseData.notes[10] = "Last note";
  ASSERT_TRUE(listings::ListCaseData(*tp));
  sheets::Worksheet& sheet = kCaseData.Sheet(*tp);
  EXPECT_EQ(sheet.Range("B4").Text(), "A note longer than its column");
  EXPECT_EQ(sheet.Range("B13").Text(), "Last note");
  EXPECT_TRUE(sheet.Range("B5").IsEmpty());
  for (int row = 4; row <= 13; ++row) EXPECT_FALSE(sheet.Cells(row, 2).WrapText()) << row;
  EXPECT_TRUE(sheet.Range("C4").WrapText());  // the block's own format stays beside them
}

// The segment lines start five rows below the last option, whatever the number of
// atmospheric loads; the loads and options stop at their counts.
TEST(CaseDataListing, SegmentsFollowTheOptions) {
  testsupport::TestProgram tp;
  kCaseData.LinkMarkers(*tp);
  tp->dictionary.Noptions = 10;
  tp->labels.Nsubstances = 3;
  tp->caseData.atmosLoads[4] = {44, 0.4f};
  tp->caseData.modelOptions[casemodel::BalanceTablesOption] = casemodel::PredictedOnly;
  tp->caseData.segments[1].name = "Only";
  ASSERT_TRUE(listings::ListCaseData(*tp));
  sheets::Worksheet& sheet = kCaseData.Sheet(*tp);
  EXPECT_EQ(sheet.Range("A30").Text(), "1");
  EXPECT_EQ(sheet.Range("B30").Text(), "Only");
  EXPECT_EQ(sheet.Range("C24").Text(), "0");  // atmospheric load 3
  EXPECT_TRUE(sheet.Range("C25").IsEmpty());  // load 4 not listed
  EXPECT_EQ(sheet.Range("J25").Text(), "0");  // option 10
  EXPECT_TRUE(sheet.Range("J26").IsEmpty());  // option 11 not listed
}

TEST(CaseDataListing, NothingWithoutItsTemplateSheet) {
  testsupport::TestProgram tp;
  listingtest::LinkTestTemplate(*tp, {"Segment Network"}, listingtest::MarkerBlocks("Case Data"));
  EXPECT_FALSE(listings::ListCaseData(*tp));
}
