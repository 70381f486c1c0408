/*
 * Tests the import of version-5 case files. It checks the fields read into the case, the repairs
 * made to records the older model expressed differently, the count limits, and that a failed
 * import leaves the case untouched. Fixture returns the raw bytes of the golden file. WithRecords
 * and the tests edit those bytes before passing them to ReadVersion5CaseBytes, or pass a path to
 * ReadVersion5Case. Each test runs on a TestProgram and checks caseData, log.errorFlag,
 * resultsValid and the message boxes and events recorded by the test host.
 */
#include "case/version5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case/estimates.h"
#include "case/program.h"
#include "sample_case.h"
#include "test_program.h"

using namespace casemodel;
using testsupport::BuildSampleCase;
using testsupport::CaseDataPath;
using testsupport::ReadBytes;
using testsupport::ReplaceFirst;
using testsupport::TestProgram;

namespace {

// Raw bytes, so that a test can edit them before handing them to ReadVersion5CaseBytes.
std::string Fixture() { return ReadBytes(CaseDataPath("version5/bin_lvc.lvc")); }

// The fixture with every record block grown to the counts by repeating its first record.
std::string WithRecords(std::string stream, int nseg, int ntrib, int npipe) {
  // Copies the first record after header (to - from) times and inserts the copies just before the
  // next header. For tributaries, going from 7 to 100 adds 93 copies.
  auto grow = [&](const std::string& header, const std::string& next, int from, int to) {
    // The +2 skips the CRLF that ends the header line.
    const auto first = stream.find(header) + header.size() + 2;
    const auto end = stream.find(next);
    // Records of the fixture: segments four lines, tributaries and channels one.
    const auto lines = header == "\"SEGMENTS\"" ? 4 : 1;
    auto recordEnd = first;
    // Every record line ends with CRLF, so stepping past `lines` CRLFs reaches the end of the
    // record.
    for (int i = 0; i < lines; ++i) recordEnd = stream.find("\r\n", recordEnd) + 2;
    const std::string record = stream.substr(first, recordEnd - first);
    std::string more;
    for (int i = from; i < to; ++i) more += record;
    stream.insert(end, more);
  };
  grow("\"CHANNELS\"", "\"LAND USES\"", 1, npipe);
  grow("\"TRIBUTARIES\"", "\"CHANNELS\"", 7, ntrib);
  grow("\"SEGMENTS\"", "\"TRIBUTARIES\"", 3, nseg);
  // The first "3,7,1" in the stream is taken to be the count line of segments, tributaries and
  // channels; for example, counts 50, 100 and 10 turn it into "50,100,10".
  return ReplaceFirst(stream, "3,7,1",
                      std::to_string(nseg) + "," + std::to_string(ntrib) + "," + std::to_string(npipe));
}

}  // namespace

// 50 segments, 100 tributaries and 10 channels still read, while one more of any kind fails in
// AFailedImportKeepsTheCase. Ntrib is not compared with 100, because the import removes the
// fixture's two internal-load tributaries; the last one left is a copy of Creek A.
TEST(Version5, CountsAtTheLimitRead) {
  TestProgram tp;
  ReadVersion5CaseBytes(*tp, WithRecords(Fixture(), 50, 100, 10));
  ASSERT_EQ(tp->log.errorFlag, 0);
  EXPECT_EQ(tp->caseData.Nseg, 50);
  EXPECT_EQ(tp->caseData.Npipe, 10);
  EXPECT_EQ(tp->caseData.segments[50].name, "Upper");
  EXPECT_EQ(tp->caseData.tributaries[tp->caseData.Ntrib].name, "Creek A");
}

TEST(Version5, ReadsTheFieldsIntoTheCase) {
  TestProgram tp;
  // The import must keep caseFile and clear resultsValid, as checked at the end of the test.
  tp->run.caseFile = "/cases/own.lvc";
  tp->resultsValid = 1;
  tp.host.Clear();
  ReadVersion5Case(*tp, CaseDataPath("version5/bin_lvc.lvc"));
  ASSERT_EQ(tp->log.errorFlag, 0);
  const CaseData& d = tp->caseData;

  EXPECT_EQ(d.title, "Version 5 Lake, converted");
  EXPECT_EQ(d.Nseg, 3);
  EXPECT_EQ(d.Npipe, 1);
  EXPECT_EQ(d.globalInputs[AveragingPeriod], (MeanCv{2, 0}));
  EXPECT_EQ(d.globalInputs[StorageGain], (MeanCv{0.05f, 0}));
  // Global pairs 5 and 8 have no named constant and are checked by index.
  EXPECT_EQ(d.globalInputs[5], (MeanCv{4.5f, 0.5f}));
  EXPECT_EQ(d.globalInputs[8], (MeanCv{7.5f, 0.7f}));
  const Int options[] = {0, 1, 2, 3, 4, 1, 1, 2, 1, 3, 2, 1};
  for (int o = 1; o <= 11; ++o) EXPECT_EQ(d.modelOptions[o], options[o]) << o;
  // The output destination option ends up at the dictionary default rather than at a value from
  // the file.
  EXPECT_EQ(d.modelOptions[OutputDestinationOption], tp->dictionary.optionDefaults[OutputDestinationOption]);

  // Coefficient 1 from global pair 6, 2..13 from the file, 14..17 means from the
  // availability factors of total P, ortho P, total N and inorganic N.
  EXPECT_EQ(d.coefficients[DispersionFactor], (MeanCv{25, 0.7f}));
  EXPECT_EQ(d.coefficients[TotalPFactor], (MeanCv{1.1f, 0.45f}));
  EXPECT_EQ(d.coefficients[SecchiChlSlope], (MeanCv{0.03f, 0}));
  EXPECT_EQ(d.coefficients[ChlTemporalCv], (MeanCv{0.7f, 0}));
  // Only the means of the availability factors are compared; the CV of coefficient 17 is shown to
  // be the dictionary default.
  EXPECT_EQ(d.coefficients[TotalPAvailability].mean, 0.33f);
  EXPECT_EQ(d.coefficients[OrthoPAvailability].mean, 1.93f);
  EXPECT_EQ(d.coefficients[TotalNAvailability].mean, 0.59f);
  EXPECT_EQ(d.coefficients[InorganicNAvailability].mean, 0.79f);
  EXPECT_EQ(d.coefficients[InorganicNAvailability].cv, tp->dictionary.coefficientDefaults[17].cv);
  EXPECT_EQ(d.atmosLoads[TotalN], (MeanCv{1000, 0.5f}));

  const Segment& upper = d.segments[1];
  EXPECT_EQ(upper.name, "Upper");
  EXPECT_EQ(upper.outflowSegment, 2);
  EXPECT_EQ(upper.segmentGroup, 1);
  EXPECT_EQ(upper.surfaceArea, 10);
  EXPECT_EQ(upper.meanDepth, 5);
  EXPECT_EQ(upper.length, 3);
  EXPECT_EQ(upper.mixedLayerDepth, (MeanCv{4, 0.1f}));
  EXPECT_EQ(upper.hypolimneticThickness, (MeanCv{2, 0.1f}));
  EXPECT_EQ(upper.nonAlgalTurbidity, (MeanCv{0.5f, 0.1f}));
  EXPECT_EQ(upper.observed[TotalPConc], (MeanCv{21, 0.1f}));
  EXPECT_EQ(upper.observed[MetalimneticO2Depletion], (MeanCv{91, 0.1f}));
  // Calibration factors in the order total P, total N, chlorophyll-a, Secchi, organic N, dispersion.
  EXPECT_EQ(upper.calibrationFactors[TotalPFactor], (MeanCv{1.2f, 0.1f}));
  EXPECT_EQ(upper.calibrationFactors[TotalNFactor], (MeanCv{1.3f, 0.2f}));
  EXPECT_EQ(upper.calibrationFactors[ChlorophyllFactor], (MeanCv{1.4f, 0.3f}));
  EXPECT_EQ(upper.calibrationFactors[SecchiFactor], (MeanCv{1.5f, 0.4f}));
  EXPECT_EQ(upper.calibrationFactors[OrganicNFactor], (MeanCv{1.6f, 0.5f}));
  EXPECT_EQ(upper.calibrationFactors[DispersionFactor], (MeanCv{1.7f, 0.6f}));
  // Factors beyond the six that the file holds stay at {1, 0}.
  EXPECT_EQ(upper.calibrationFactors[TpOrthoPFactor], (MeanCv{1, 0}));
  EXPECT_EQ(upper.calibrationFactors[ModFactor], (MeanCv{1, 0}));
  EXPECT_EQ(upper.spareInteger, 7);
  EXPECT_EQ(upper.spareReal, 1.5f);
  EXPECT_EQ(d.segments[3].name, "Lower, Dam");
  EXPECT_EQ(d.segments[3].spareInteger, -3);

  EXPECT_EQ(d.tributaries[1].name, "Creek A");
  EXPECT_EQ(d.tributaries[1].drainageArea, 100);
  EXPECT_EQ(d.tributaries[1].flow, (MeanCv{40, 0.1f}));
  EXPECT_EQ(d.tributaries[1].inflowConc[InorganicN], (MeanCv{300, 0.2f}));
  EXPECT_EQ(d.tributaries[3].landUseAreas[2], 20);

  EXPECT_EQ(d.channels[1].name, "Narrows");
  EXPECT_EQ(d.channels[1].fromSegment, 1);
  EXPECT_EQ(d.channels[1].toSegment, 2);
  EXPECT_EQ(d.channels[1].exchangeFlow, (MeanCv{5, 0.2f}));
  EXPECT_EQ(d.landUses[3].name, "Row Crop");
  EXPECT_EQ(d.landUses[3].runoff, (MeanCv{0.4f, 0.2f}));
  EXPECT_EQ(d.landUses[3].exportConc[TotalN], (MeanCv{2000, 0.1f}));
  EXPECT_EQ(d.landUses[8].name, "Idle");
  EXPECT_EQ(d.notes[1], "Translated from version 5");
  EXPECT_EQ(d.notes[2], "Second, with a comma");
  EXPECT_EQ(d.notes[10], "Tenth note");

  // The import names no file and leaves the status line alone.
  EXPECT_EQ(tp->run.caseFile, "/cases/own.lvc");
  EXPECT_EQ(tp->resultsValid, 0);
  // rfind with position 0 equal to 0 means that the event starts with "box: ", so every host event
  // is a message box.
  for (const std::string& event : tp.host.events) EXPECT_EQ(event.rfind("box: ", 0), 0u) << event;
}

TEST(Version5, RepairsWhatTheOlderModelExpressedDifferently) {
  TestProgram tp;
  tp.host.Clear();
  ReadVersion5Case(*tp, CaseDataPath("version5/bin_lvc.lvc"));
  ASSERT_EQ(tp->log.errorFlag, 0);
  const CaseData& d = tp->caseData;

  // Messages in the order of the repairs; internal loads from the last to the first.
  const std::vector<std::string> boxes = {
      "Type Code for Trib 2 Farms Changed from 2 to 1",
      "Tributary 7 Bottom Release Handled as Internal Load",
      "Tributary 6 Lost Load on Segment 9 Not Handled as Internal Load, Assigned to Segment 0",
      "Tributary 4 Sediment Release Handled as Internal Load",
  };
  // Compares the exact messages in their exact order.
  EXPECT_EQ(tp.host.boxes, boxes);

  // Of the seven tributaries in the file, numbers 7 and 4 became internal loads and are removed;
  // the other five move up in order.
  ASSERT_EQ(d.Ntrib, 5);
  const char* names[] = {"", "Creek A", "Farms", "Pasture", "Outlet", "Lost Load"};
  // Farms has been changed from type 2 to MonitoredInflow, and Lost Load keeps type 5 but now lies
  // on segment 0.
  const Int types[] = {0, MonitoredInflow, MonitoredInflow, NonPointInflow, DownstreamBoundary, 5};
  const Int segments[] = {0, 1, 1, 2, 3, 0};
  for (int t = 1; t <= 5; ++t) {
    EXPECT_EQ(d.tributaries[t].name, names[t]) << t;
    EXPECT_EQ(d.tributaries[t].tribType, types[t]) << t;
    EXPECT_EQ(d.tributaries[t].tribSegment, segments[t]) << t;
  }
  EXPECT_EQ(d.tributaries[6].name, "");  // the deleted ones are cleared slots

  // The internal-load tributaries' concentrations became their segments' internal loads.
  EXPECT_EQ(d.segments[3].internalLoads[ConservativeSubstance], (MeanCv{0.5f, 0.1f}));
  EXPECT_EQ(d.segments[3].internalLoads[TotalP], (MeanCv{2.5f, 0.3f}));
  EXPECT_EQ(d.segments[3].internalLoads[InorganicN], (MeanCv{4, 0.6f}));
  EXPECT_EQ(d.segments[1].internalLoads[TotalN], (MeanCv{8, 0.3f}));
  // No internal-load tributary lay on segment 2, so its loads stay zero.
  EXPECT_EQ(d.segments[2].internalLoads[TotalP], (MeanCv{0, 0}));

  // Missing mixed depths and turbidities are estimated.
  EXPECT_NEAR(d.segments[2].mixedLayerDepth.mean, 6.76, 0.01);
  EXPECT_EQ(d.segments[2].mixedLayerDepth.cv, 0.12f);
  EXPECT_EQ(d.segments[2].nonAlgalTurbidity, (MeanCv{0.08f, 0.2f}));
  EXPECT_EQ(d.segments[3].mixedLayerDepth, (MeanCv{1.5f, 0.12f}));
  Real turbidity = 0;
  Real turbidityCv = 0;
  // Recomputes the expected turbidity from the values the fixture holds for "Lower, Dam":
  // chlorophyll-a 10 with CV 0.3, and the pair 2 and 0.2.
  EstimateTurbidity(d, 10, 0.3f, 2, 0.2f, turbidity, turbidityCv);
  EXPECT_NEAR(turbidity, 0.2, 1e-6);
  EXPECT_EQ(d.segments[3].nonAlgalTurbidity, (MeanCv{turbidity, turbidityCv}));
  EXPECT_EQ(d.segments[1].mixedLayerDepth, (MeanCv{4, 0.1f}));
  EXPECT_EQ(d.segments[1].nonAlgalTurbidity, (MeanCv{0.5f, 0.1f}));
}

TEST(Version5, TheOnlyTributaryOfType5StaysOnSegment0) {
  // Replaces every tributary record from Creek A up to the channel block with the single Sediment
  // Release line, then sets the tributary count to 1.
  std::string stream = Fixture();
  const auto first = stream.find("\"Creek A\"");
  const auto channels = stream.find("\"CHANNELS\"");
  const auto release = stream.find("\"Sediment Release\"");
  const std::string line = stream.substr(release, stream.find("\r\n", release) + 2 - release);
  stream.replace(first, channels - first, line);
  stream = ReplaceFirst(stream, "3,7,1", "3,1,1");

  TestProgram tp;
  tp.host.Clear();
  ReadVersion5CaseBytes(*tp, stream);
  ASSERT_EQ(tp->log.errorFlag, 0);
  // As the only tributary it is not deleted: its concentrations still become internal loads on
  // segment 3, and the tributary itself is placed on segment 0.
  const std::vector<std::string> boxes = {"Tributary 1 Sediment Release Handled as Internal Load",
                                          "Tributary 1 Sediment Release Assigned to Segment 0"};
  EXPECT_EQ(tp.host.boxes, boxes);
  EXPECT_EQ(tp->caseData.Ntrib, 1);
  EXPECT_EQ(tp->caseData.tributaries[1].tribSegment, 0);
  EXPECT_EQ(tp->caseData.segments[3].internalLoads[TotalP], (MeanCv{2.5f, 0.3f}));
}

TEST(Version5, NonPointTributaryKeepsItsTypeWithLandUseOrWithoutFlow) {
  TestProgram tp;
  // Sets the flow of Farms to 0. Without flow it keeps NonPointInflow, and Pasture keeps the same
  // type through its land-use areas, so the first message is no longer a type change.
  ReadVersion5CaseBytes(*tp, ReplaceFirst(Fixture(), "\"Farms\",1,2,50,5,", "\"Farms\",1,2,50,0,"));
  ASSERT_EQ(tp->log.errorFlag, 0);
  EXPECT_EQ(tp->caseData.tributaries[2].tribType, NonPointInflow);
  EXPECT_EQ(tp->caseData.tributaries[3].tribType, NonPointInflow);
  EXPECT_EQ(tp.host.boxes.front(), "Tributary 7 Bottom Release Handled as Internal Load");
}

TEST(Version5, AFailedImportKeepsTheCase) {
  const std::string stream = Fixture();
  std::vector<std::pair<std::string, std::string>> damaged;
  // Truncations: empty, 10 bytes, a third, a half, and just before the last note.
  for (const std::size_t length :
       {std::size_t{0}, std::size_t{10}, stream.size() / 3, stream.size() / 2, stream.rfind("\"Tenth note\"")}) {
    damaged.emplace_back("cut at " + std::to_string(length), stream.substr(0, length));
  }
  // Each count is one above its limit.
  damaged.emplace_back("segments above 50", WithRecords(stream, 51, 7, 1));
  damaged.emplace_back("tributaries above 100", WithRecords(stream, 3, 101, 1));
  damaged.emplace_back("channels above 10", WithRecords(stream, 3, 7, 11));
  // A quoted value, a stray letter and a letter O where digits belong.
  damaged.emplace_back("a name where a number belongs",
                       ReplaceFirst(stream, "\"Upper\",2,1,10", "\"Upper\",\"2\"x,1,1O"));
  damaged.emplace_back("an option not an integer",
                       ReplaceFirst(stream, "1,2,3,4,1,1,2,1,3,2,1", "1,2,3,4,1,1,2,1,3,2,1.5"));
  // Chl-a 10 with a CV of 2e38 gives the estimated turbidity of "Lower, Dam" a CV beyond a 32-bit real.
  damaged.emplace_back("an estimate beyond a 32-bit real",
                       ReplaceFirst(stream, "33,0.1,10,0.3,2,0.2,63", "33,0.1,10,2e38,10,0.2,63"));

  // Each damaged stream is read into a full sample case whose results are marked valid. The import
  // must leave both alone and show exactly one error box.
  for (const auto& [what, bytes] : damaged) {
    SCOPED_TRACE(what);
    TestProgram tp;
    BuildSampleCase(*tp);
    tp->resultsValid = 1;
    const CaseData before = tp->caseData;
    tp.host.Clear();
    ReadVersion5CaseBytes(*tp, bytes);
    EXPECT_EQ(tp->log.errorFlag, 1);
    // Compares the whole case, so any field the import had already read would show.
    EXPECT_TRUE(tp->caseData == before);
    EXPECT_EQ(tp->resultsValid, 1);
    EXPECT_EQ(tp.host.events, std::vector<std::string>{"box: Error in Translating File "});
  }

  // A file that cannot be opened gives the same single error box.
  TestProgram missing;
  missing.host.Clear();
  ReadVersion5Case(*missing, CaseDataPath("version5/no such file.lvc"));
  EXPECT_EQ(missing->log.errorFlag, 1);
  EXPECT_EQ(missing.host.boxes, std::vector<std::string>{"Error in Translating File "});
}
