/*
 * Fills the program's case data in place with one segment and one monitored inflow, changing no
 * other field.
 */
#include "clean_case.h"

namespace testsupport {

using namespace casemodel;

void BuildCleanCase(Program& program) {
  CaseData& data = program.caseData;
  data.Nseg = 1;
  data.Ntrib = 1;
  data.Npipe = 0;
  // The single segment and tributary both sit at index 1, matching counts of 1.
  Segment& seg = data.segments[1];
  seg.surfaceArea = 10;
  seg.meanDepth = 5;
  seg.length = 4;
  seg.mixedLayerDepth = {3, 0.1f};
  seg.hypolimneticThickness = {2, 0.1f};
  seg.nonAlgalTurbidity = {1, 0.2f};
  Tributary& trib = data.tributaries[1];
  trib.tribSegment = 1;
  trib.tribType = MonitoredInflow;
  trib.flow = {10, 0.1f};
  trib.inflowConc[TotalP] = {50, 0.2f};
  trib.inflowConc[TotalN] = {500, 0.2f};
}

}  // namespace testsupport
