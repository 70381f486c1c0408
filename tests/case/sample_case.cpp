/*
 * Builds a fully populated sample case for tests, and provides three helpers: fixture paths, a
 * one-time text substitution and a scoped limit on file size. BuildSampleCase writes every kind of
 * stored record into program.caseData. That covers title and notes, globals, options,
 * coefficients, atmospheric loads, three segments, five tributaries, two channels and eight land
 * uses. Every table is indexed from 1. FileSizeLimit lowers the soft RLIMIT_FSIZE and ignores
 * SIGXFSZ in its constructor, then restores both in its destructor, so it must outlive the writes
 * it is meant to limit.
 */
#include "sample_case.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

#include <sys/resource.h>
#include <csignal>

namespace testsupport {

using namespace casemodel;

// Slot 0 of every table is left as the empty case had it. The values hit edges of the case format:
// commas, quotes and non-ASCII text in names, an empty note, a note with leading blanks, and
// extreme reals.
void BuildSampleCase(Program& program) {
  CaseData& d = program.caseData;
  d.title = "Lake \"Example\", North Basin; n\u00e9e M\u00fcller";
  d.notes[1] = "Notes keep commas, and \"quotes\", as they are";
  d.notes[2] = "";
  d.notes[3] = "Price 5 \u20ac \u2014 per m\u00b3";
  d.notes[4] = "  leading blanks stay";
  for (int n = 5; n <= 9; ++n) d.notes[n] = "Note " + std::to_string(n);
  d.notes[10] = "Last note";

  d.globalInputs[AveragingPeriod] = {1, 0};
  d.globalInputs[PrecipitationDepth] = {0.85f, 0.2f};
  d.globalInputs[EvaporationDepth] = {1.2f, 0.3f};
  d.globalInputs[StorageGain] = {-0.15f, 0};

  // Index 0 is a placeholder so that options[o] lines up with option o; only options 1 to 12 are
  // written.
  const Int options[] = {0, 0, 3, 2, 1, 1, 1, 0, 1, 2, 0, 1, 2};
  for (int o = 1; o <= 12; ++o) d.modelOptions[o] = options[o];
  d.coefficients[DispersionFactor] = {1.5f, 0.7f};
  d.coefficients[SecchiChlSlope] = {0.025f, 0};
  d.coefficients[MinimumQs] = {0.1f, 0};
  d.coefficients[ChlTemporalCv] = {0.62f, 1e-30f};

  d.atmosLoads[ConservativeSubstance] = {0, 0};
  d.atmosLoads[TotalP] = {30, 0.5f};
  d.atmosLoads[TotalN] = {1000, 0.5f};
  d.atmosLoads[OrthoP] = {15, 0.5f};
  d.atmosLoads[InorganicN] = {500, 0.5f};

  d.Nseg = 3;
  const char* segmentNames[] = {"", "Upper Basin", "Mittelsee \u00abB\u00bb", "Dam, Lower Pool"};
  const Int outflows[] = {0, 2, 3, 0};
  const Int groups[] = {0, 1, 1, 2};
  // -32768 and 32767 are the ends of a signed 16-bit range, and 3.4e38 lies near the largest
  // float; with 1e-30 they give edge values for the spare fields.
  const Int spares[] = {0, -32768, 0, 32767};
  const Real spareReals[] = {0, 3.4e38f, 1e-30f, -0.1f};
  for (int s = 1; s <= 3; ++s) {
    Segment& seg = d.segments[s];
    seg.name = segmentNames[s];
    seg.outflowSegment = outflows[s];
    seg.segmentGroup = groups[s];
    // Sizes grow with the segment number, so a value put into the wrong segment shows: segment 3
    // gets area 37.5 and mean depth 11.2.
    seg.surfaceArea = 12.5f * s;
    seg.meanDepth = 8.2f + s;
    seg.length = 4.75f;
    seg.mixedLayerDepth = {5.1f, 0.12f};
    seg.hypolimneticThickness = {3.3f * s, 0.1f};
    seg.nonAlgalTurbidity = {0.08f, 0.2f};
    seg.spareInteger = spares[s];
    seg.spareReal = spareReals[s];
    for (int j = 1; j <= 3; ++j) seg.internalLoads[j] = {0.25f * j * s, 0.3f};
    for (int v = 1; v <= 9; ++v) {
      // Observed variable v of segment s is 10v+s with CV 0.05v, so v 9 in segment 3 gives 93.
      // Only variable 2 gets a calibration factor other than {1, 0}.
      seg.observed[v] = {10.0f * v + s, 0.05f * v};
      seg.calibrationFactors[v] = {v == 2 ? 1.25f : 1.0f, v == 2 ? 0.1f : 0.0f};
    }
  }

  d.Ntrib = 5;
  const char* tribNames[] = {"", "North Creek", "Farmland, West", "Town WWTP", "Withdrawal", "Outlet Boundary"};
  const Int tribSegments[] = {0, 1, 1, 2, 3, 3};
  const Real tribSpares[] = {0, std::numeric_limits<Real>::max(), std::numeric_limits<Real>::denorm_min(), 0.1f, -2.5f,
                             0};
  for (int t = 1; t <= 5; ++t) {
    Tributary& trib = d.tributaries[t];
    trib.name = tribNames[t];
    trib.tribSegment = tribSegments[t];
    trib.tribType = static_cast<Int>(t);  // one of each type
    // Drainage area 120.5/t and flow 45.2/t give tributary 5 the values 24.1 and 9.04.
    trib.drainageArea = 120.5f / t;
    trib.flow = {45.2f / t, 0.1f};
    trib.spareReal = tribSpares[t];
    for (int j = 1; j <= 5; ++j) trib.inflowConc[j] = {100.0f * j + t, 0.15f};
  }
  // Only tributary 2 gets land-use areas, from 1.5 to 12. Its flow is then set to zero,
  // overwriting the one the loop gave it.
  for (int u = 1; u <= 8; ++u) d.tributaries[2].landUseAreas[u] = 1.5f * u;
  d.tributaries[2].flow = {0, 0};

  d.Npipe = 2;
  d.channels[1] = {"Narrows", 1, 2, {10, 0.1f}, {5.5f, 0.2f}};
  // The second channel has a negative advective flow and a zero exchange flow.
  d.channels[2] = {"Bypass, East", 2, 3, {-3.25f, 0}, {0, 0}};

  const char* landUseNames[] = {"",        "Forest",          "Pasture", "Row Crop", "Urban",
                                "Wetland", "Caf\u00e9 Lands", "Mixed",   "Other"};
  for (int u = 1; u <= 8; ++u) {
    LandUse& use = d.landUses[u];
    use.name = landUseNames[u];
    use.runoff = {0.3f + 0.05f * u, 0.2f};
    for (int j = 1; j <= 5; ++j) use.exportConc[j] = {20.0f * j * u, 0.4f};
  }
}

// LIMNOVA_TEST_DATA is a compile-time macro naming the test data root.
std::string CaseDataPath(const std::string& name) { return std::string(LIMNOVA_TEST_DATA) + "/case/" + name; }

std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  // A missing pattern counts as a test failure, but the text comes back unchanged so that the
  // caller can go on.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  // The previous handler is kept so that the destructor can reinstate it.
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
  rlimit limit{};
  // Only the soft limit is lowered and the hard limit stays as read, so the destructor can raise
  // the soft limit back up again.
  getrlimit(RLIMIT_FSIZE, &limit);
  oldSoft_ = limit.rlim_cur;
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// Reads the limits afresh and restores only the soft one, then puts back the SIGXFSZ handler.
FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = oldSoft_;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, oldHandler_);
}

}  // namespace testsupport
