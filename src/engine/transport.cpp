#include "engine/transport.h"

#include <string>

#include "case/program.h"
#include "engine/hydraulics.h"

namespace engine {

using namespace casemodel;

namespace {

// Adds to one 32-bit matrix entry.
void Add(Real& entry, double value) { entry = static_cast<Real>(entry + value); }

}  // namespace

// Reads the segment geometry and links, outflow and inflow, the storage increase, the
// withdrawals and the channels; writes dispersiveExchange and transportMatrix, whose
// row r times the concentrations (mg/m3) is the net mass leaving segment r (kg/yr).
void BuildTransportMatrix(Program& program) {
  const CaseData& data = program.caseData;
  ModelResults& results = program.results;
  auto& M = results.transportMatrix;
  const int nseg = data.Nseg;
  const double G = data.globalInputs[StorageGain].mean;      // m over the period
  const double T = data.globalInputs[AveragingPeriod].mean;  // yr

  for (int s = 1; s <= nseg; ++s) {
    results.dispersiveExchange[s] = ComputeSegmentHydraulics(program, s).dispersiveExchange;
    if (results.inflow[s] - data.segments[s].surfaceArea * G / T < 0) {
      program.AddMessage(0, "Warning: Negative Water Balance for Segment " + std::to_string(s));
    }
  }

  for (int r = 1; r <= nseg; ++r) {
    for (int c = 1; c <= nseg; ++c) M[r][c] = 0;
  }
  for (int t = 1; t <= data.Ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    const int s = trib.tribSegment;
    if (trib.tribType == ReservoirOutflow && s > 0) Add(M[s][s], trib.flow.mean);
  }
  for (int k = 1; k <= data.Npipe; ++k) {
    const Channel& channel = data.channels[k];
    const int g = channel.fromSegment;
    const int h = channel.toSegment;
    const double Qa = channel.advectiveFlow.mean;
    const double Qe = channel.exchangeFlow.mean;
    Add(M[g][g], Qa + Qe);
    Add(M[h][g], -(Qa + Qe));
    Add(M[h][h], Qe);
    Add(M[g][h], -Qe);
  }
  for (int s = 1; s <= nseg; ++s) {
    const int d = data.segments[s].outflowSegment;
    const double Q = results.outflow[s];
    const double Ex = results.dispersiveExchange[s];
    Add(M[s][s], data.segments[s].surfaceArea * G / T);
    if (Q >= 0 || d == 0) {
      Add(M[s][s], Q);
      if (d > 0) Add(M[d][s], -Q);
    } else {
      // Backflow: water of the downstream segment enters s.
      Add(M[d][d], -Q);
      Add(M[s][d], Q);
    }
    Add(M[s][s], Ex);
    if (d > 0) {
      Add(M[d][d], Ex);
      Add(M[s][d], -Ex);
      Add(M[d][s], -Ex);
    }
  }
}

}  // namespace engine
