#include "engine/water_balance.h"

#include <cmath>

#include "case/program.h"
#include "engine/linear_solver.h"
#include "engine/run_driver.h"

namespace engine {

using namespace casemodel;

// Reads the global depths, the segment areas and links, the channels and the
// tributary flows; writes solutionMatrix, outflow and inflow. While the right-hand
// side is being gathered it lives in outflow.
void SolveWaterBalance(Program& program) {
  const CaseData& data = program.caseData;
  ModelResults& results = program.results;
  auto& S = results.solutionMatrix;
  auto& outflow = results.outflow;
  auto& inflow = results.inflow;
  const int nseg = data.Nseg;

  const double P = data.globalInputs[PrecipitationDepth].mean;
  const double E = data.globalInputs[EvaporationDepth].mean;
  const double G = data.globalInputs[StorageGain].mean;
  const double T = data.globalInputs[AveragingPeriod].mean;

  for (int i = 1; i <= nseg; ++i) {
    for (int j = 1; j <= nseg; ++j) S[i][j] = 0;
  }
  for (int s = 1; s <= nseg; ++s) {
    const Segment& seg = data.segments[s];
    const double A = seg.surfaceArea;
    // km2 x m / yr = hm3/yr: net precipitation less the storage increase.
    inflow[s] = static_cast<Real>((P - E) * A / T);
    outflow[s] = static_cast<Real>(inflow[s] - A * G / T);
    S[s][s] = 1;
    const int d = seg.outflowSegment;
    if (d > 0) S[d][s] = -1;
  }
  for (int k = 1; k <= data.Npipe; ++k) {
    const Channel& channel = data.channels[k];
    const double q = channel.advectiveFlow.mean;
    outflow[channel.fromSegment] = static_cast<Real>(outflow[channel.fromSegment] - q);
    outflow[channel.toSegment] = static_cast<Real>(outflow[channel.toSegment] + q);
  }

  if (data.Ntrib <= 0) return;

  for (int t = 1; t <= data.Ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    const int s = trib.tribSegment;
    if (s <= 0) continue;
    if (trib.tribType == NonPointInflow) {
      outflow[s] = static_cast<Real>(static_cast<double>(outflow[s]) + trib.nonPointFlow.mean);
      inflow[s] = static_cast<Real>(static_cast<double>(inflow[s]) + trib.nonPointFlow.mean);
    } else if (trib.tribType <= PointSource) {
      outflow[s] = static_cast<Real>(static_cast<double>(outflow[s]) + trib.flow.mean);
      inflow[s] = static_cast<Real>(static_cast<double>(inflow[s]) + trib.flow.mean);
    } else if (trib.tribType == ReservoirOutflow) {
      outflow[s] = static_cast<Real>(static_cast<double>(outflow[s]) - trib.flow.mean);
    }
    // A downstream boundary adds no water.
  }

  for (int s = 1; s <= nseg; ++s) S[s][nseg + 1] = outflow[s];
  SolveLinearSystem(program, Balance::Water);
  if (StepFailed(program)) {
    FailStep(program, "Could Not Solve Water Balance");
    return;
  }
  for (int s = 1; s <= nseg; ++s) outflow[s] = S[s][nseg + 1];

  // A negative outflow is water drawn back from the downstream segment.
  for (int s = 1; s <= nseg; ++s) {
    const int d = data.segments[s].outflowSegment;
    if (d <= 0) continue;
    if (outflow[s] >= 0) {
      inflow[d] = static_cast<Real>(static_cast<double>(inflow[d]) + outflow[s]);
    } else {
      inflow[s] = static_cast<Real>(static_cast<double>(inflow[s]) + std::fabs(static_cast<double>(outflow[s])));
    }
  }
}

}  // namespace engine
