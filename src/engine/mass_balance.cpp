/*
 * Solves the steady-state mass balances of the segments. PrepareLoads gathers each segment's
 * external loads. The conservative substance is then solved in one linear step, while phosphorus
 * and nitrogen go through a Newton iteration whose settling term depends on concentration. All
 * state lives in program.results. scratchLoads and segmentConc feed the group sums, those feed the
 * sedimentation coefficients, and those feed solutionMatrix, whose column Nseg + 1 carries the
 * right-hand side in and the solution out. A call with m <= 0 must build the transport matrix
 * before any substance is solved.
 */
#include "engine/mass_balance.h"

#include <cmath>
#include <limits>
#include <string>

#include "case/helpers.h"
#include "case/program.h"
#include "engine/linear_solver.h"
#include "engine/run_driver.h"
#include "engine/sedimentation.h"
#include "engine/transport.h"

namespace engine {

using namespace casemodel;

namespace {

// Newton passes allowed before the balance is reported as not converging.
constexpr int MaxNewtonIterations = 100;
constexpr double DaysPerYear = 365.25;

// Adds a product to a 32-bit accumulator.
void AddTo(Real& sum, double value) { sum = static_cast<Real>(sum + value); }

// Fills scratchLoads (W, kg/yr), totalLoads and inorganicLoads of every segment
// for ModelSubstance m with its load substance f, and starts segmentConc from
// the present predictions, raised to at least 1 mg/m3.
void PrepareLoads(Program& program, int m, int f) {
  const CaseData& cd = program.caseData;
  ModelResults& r = program.results;
  for (int s = 1; s <= cd.Nseg; ++s) {
    const Segment& seg = cd.segments[s];
    const double area = seg.surfaceArea;
    // Starting from at least 1 mg/m3 keeps the first settling rate, which uses pow(c, p - 1), off
    // zero or negative concentrations.
    r.segmentConc[s] = static_cast<Real>(Max(r.predicted[s][m], 1.0));
    r.totalLoads[s] = 0;
    r.inorganicLoads[s] = 0;
    // mg/m2-day x km2 x days and mg/m2-yr x km2 both give kg/yr.
    r.scratchLoads[s] =
        static_cast<Real>(seg.internalLoads[f].mean * area * DaysPerYear + area * cd.atmosLoads[f].mean);
  }
  // Tributaries whose segment is 0 or less are skipped. scratchLoads takes the load substance f,
  // while totalLoads and inorganicLoads take m and m + 2; only the two inflow types supply those.
  for (int t = 1; t <= cd.Ntrib; ++t) {
    const Tributary& trib = cd.tributaries[t];
    const int s = trib.tribSegment;
    if (s <= 0) continue;
    // mg/m3 x hm3/yr = kg/yr
    switch (trib.tribType) {
      case MonitoredInflow: {
        const double q = trib.flow.mean;
        AddTo(r.scratchLoads[s], trib.inflowConc[f].mean * q);
        AddTo(r.totalLoads[s], trib.inflowConc[m].mean * q);
        AddTo(r.inorganicLoads[s], trib.inflowConc[m + 2].mean * q);
        break;
      }
      case NonPointInflow: {
        const double q = trib.nonPointFlow.mean;
        AddTo(r.scratchLoads[s], trib.nonPointConc[f].mean * q);
        AddTo(r.totalLoads[s], trib.nonPointConc[m].mean * q);
        AddTo(r.inorganicLoads[s], trib.nonPointConc[m + 2].mean * q);
        break;
      }
      case PointSource:
      case DownstreamBoundary:
        AddTo(r.scratchLoads[s], static_cast<double>(trib.inflowConc[f].mean) * trib.flow.mean);
        break;
      default:  // a withdrawal is in the transport matrix
        break;
    }
  }
}

// Copies the transport matrix into the solution matrix (rows and columns 1..Nseg).
void CopyTransportMatrix(Program& program) {
  const int n = program.caseData.Nseg;
  ModelResults& r = program.results;
  for (int h = 1; h <= n; ++h)
    for (int k = 1; k <= n; ++k) r.solutionMatrix[h][k] = r.transportMatrix[h][k];
}

// Relative change of one Newton step, taken with the updated concentration.
// A concentration of 0 has converged only when it did not move; a non-finite one
// never has.
double RelativeChange(double step, double conc) {
  if (!std::isfinite(conc)) return std::numeric_limits<double>::infinity();
  if (conc == 0) return step == 0 ? 0.0 : std::numeric_limits<double>::infinity();
  return std::fabs(step / conc);
}

// Newton iteration for phosphorus (m = 2) or nitrogen (m = 3) on segmentConc.
// Returns false after a failure, which is already reported.
bool IterateNewton(Program& program, int m, int f) {
  const CaseData& cd = program.caseData;
  ModelResults& r = program.results;
  const int n = cd.Nseg;
  // The option at m + 5 chooses calibration: CalibrateDecayRates scales the settling rate here,
  // and CalibrateConcentrations or above scales the predictions in SolveMassBalance.
  const bool calibrateRates = cd.modelOptions[m + 5] == CalibrateDecayRates;

  for (int iteration = 1;; ++iteration) {
    if (iteration > MaxNewtonIterations) {
      FailStep(program, "Maximum Iterations Exceeded for Solution to Mass Balance, Variable = " +
                            program.labels.substanceNames[f]);
      return false;
    }
    // The group sums depend on the current segmentConc, so they are rebuilt on every pass before
    // the sedimentation coefficients are taken from them.
    SumSegmentGroups(program);
    if (program.log.ErrorRaised()) return false;

    SedimentationCoefficients sed;
    int previousGroup = 0;
    bool first = true;
    for (int h = 1; h <= n; ++h) {
      const Segment& seg = cd.segments[h];
      const int group = seg.segmentGroup;
      // Coefficients are recomputed only when the group differs from the previous segment's, so
      // consecutive segments of one group share one call.
      if (first || group != previousGroup) {
        sed = ComputeSedimentationCoefficients(program, m, group);
        if (program.log.ErrorRaised()) {
          FailStep(program, "Invalid Sedimentation Coefficient for Segment Group: " + std::to_string(group));
          return false;
        }
        first = false;
        previousGroup = group;
      }
      const double z = seg.meanDepth;
      const double c = r.segmentConc[h];
      // Settling rate: S x C is the mass settled (kg/yr).
      Real rate = 0;
      if (z > 0) {
        // Settled mass is rate x c = K x A x c^p x z^(q+1); a segment without depth settles
        // nothing.
        rate = static_cast<Real>(sed.K * seg.surfaceArea * std::pow(c, sed.p - 1) * std::pow(z, sed.q + 1));
      }
      if (calibrateRates) {
        rate = static_cast<Real>(static_cast<double>(rate) * seg.calibrationFactors[m].mean * cd.coefficients[m].mean);
      }
      double transported = 0;
      for (int k = 1; k <= n; ++k) transported += r.transportMatrix[h][k] * static_cast<double>(r.segmentConc[k]);
      // Residual of the balance: loads less settling less net transport out. The Newton step
      // drives it toward zero.
      r.scratch[h] = static_cast<Real>(r.scratchLoads[h] - rate * c - transported);
      for (int k = 1; k <= n; ++k) r.solutionMatrix[h][k] = r.transportMatrix[h][k];
      // The derivative of rate x c by c is p x rate, so the Jacobian is the transport matrix plus
      // p x rate on the diagonal. For example, p = 2, c = 10 and rate = 3 give a settled mass of
      // 30, and the diagonal gains 6.
      AddTo(r.solutionMatrix[h][h], sed.p * static_cast<double>(rate));
    }
    // Column n + 1 carries the residual into SolveLinearSystem, and the same column holds the step
    // afterwards.
    for (int h = 1; h <= n; ++h) r.solutionMatrix[h][n + 1] = r.scratch[h];
    SolveLinearSystem(program, static_cast<Balance>(m));
    if (program.log.ErrorRaised()) {
      FailStep(program,
               "Could Not Solve Mass Balance for: " + program.labels.substanceNames[m] + " Check Segment Linkage");
      return false;
    }

    double change = 0;
    for (int h = 1; h <= n; ++h) {
      r.scratch[h] = r.solutionMatrix[h][n + 1];
      AddTo(r.segmentConc[h], r.scratch[h]);
      // The pass converges when the largest relative step over all segments is within the
      // dictionary tolerance.
      change = Max(change, RelativeChange(r.scratch[h], r.segmentConc[h]));
    }
    if (change <= program.dictionary.tolerance) return true;
  }
}

}  // namespace

void SumGroupHydraulics(const Program& program, GroupSumTable& sums) {
  const CaseData& cd = program.caseData;
  const ModelResults& r = program.results;
  // Group numbers run up to Nseg, so every possible group slot is cleared, including slots that no
  // segment uses.
  for (int g = 1; g <= cd.Nseg; ++g) sums[g].fill(0);
  for (int s = 1; s <= cd.Nseg; ++s) {
    const Segment& seg = cd.segments[s];
    auto& group = sums[seg.segmentGroup];
    AddTo(group[GroupArea], seg.surfaceArea);
    AddTo(group[GroupVolume], static_cast<double>(seg.meanDepth) * seg.surfaceArea);
    AddTo(group[GroupNetOutflow], r.inflow[s]);
    // Water passed on within the group is not an outflow of the group.
    const int o = seg.outflowSegment;
    // Example: a group's two segments have inflows 10 and 4, and the first passes 10 on to the
    // second. Net outflow is 14 - 10 = 4. The fabs makes a reversed flow subtract as well.
    if (o > 0 && cd.segments[o].segmentGroup == seg.segmentGroup) {
      AddTo(group[GroupNetOutflow], -std::fabs(static_cast<double>(r.outflow[s])));
    }
  }
}

void SumSegmentGroups(Program& program) {
  const CaseData& cd = program.caseData;
  ModelResults& r = program.results;
  auto& sums = r.groupSums;
  SumGroupHydraulics(program, sums);
  const auto& conc = r.segmentConc;
  for (int s = 1; s <= cd.Nseg; ++s) {
    const Segment& seg = cd.segments[s];
    const int g = seg.segmentGroup;
    AddTo(sums[g][GroupInflowLoad], r.scratchLoads[s]);
    AddTo(sums[g][GroupTotalLoad], r.totalLoads[s]);
    AddTo(sums[g][GroupInorganicLoad], r.inorganicLoads[s]);
    const int o = seg.outflowSegment;
    if (o <= 0) continue;
    const int h = cd.segments[o].segmentGroup;
    if (h == g) continue;
    // Mass carried across a group boundary by the advective flow, either way.
    const double q = r.outflow[s];
    // A positive outflow carries segment s's concentration into the downstream group h. A negative
    // one carries o's concentration back into g; for example, -3 hm3/yr at 20 mg/m3 adds 60 kg/yr
    // to g.
    if (q >= 0) {
      AddTo(sums[h][GroupInflowLoad], conc[s] * q);
    } else {
      AddTo(sums[g][GroupInflowLoad], conc[o] * std::fabs(q));
    }
  }
  for (int k = 1; k <= cd.Npipe; ++k) {
    const Channel& ch = cd.channels[k];
    const int from = cd.segments[ch.fromSegment].segmentGroup;
    const int to = cd.segments[ch.toSegment].segmentGroup;
    // Channel flow carries the from-segment's concentration into the to-group, whatever the flow's
    // sign.
    if (from != to) AddTo(sums[to][GroupInflowLoad], ch.advectiveFlow.mean * static_cast<double>(conc[ch.fromSegment]));
  }
}

void SolveMassBalance(Program& program, int m) {
  // Every later call reads the transport matrix that this branch builds.
  if (m <= 0) {
    BuildTransportMatrix(program);
    return;
  }
  const CaseData& cd = program.caseData;
  ModelResults& r = program.results;
  const int n = cd.Nseg;
  // f is the load substance whose external loads drive the balance of m.
  const int f = program.labels.substanceMap[m];

  PrepareLoads(program, m, f);
  // Without settling the conservative balance is linear (transport matrix x concentration =
  // loads), so it is solved once.
  if (m == Conservative) {
    CopyTransportMatrix(program);
    for (int h = 1; h <= n; ++h) r.solutionMatrix[h][n + 1] = r.scratchLoads[h];
    SolveLinearSystem(program, Balance::Conservative);
    if (program.log.ErrorRaised()) {
      FailStep(program, "Invalid Solution for Conservative Substance");
      return;
    }
    for (int h = 1; h <= n; ++h) r.segmentConc[h] = r.solutionMatrix[h][n + 1];
  } else if (!IterateNewton(program, m, f)) {
    return;
  }

  const bool calibrateConcs = m != Conservative && cd.modelOptions[m + 5] >= CalibrateConcentrations;
  for (int s = 1; s <= n; ++s) {
    const Segment& seg = cd.segments[s];
    // Segments are checked and copied in order, so a negative value in segment s leaves predicted
    // already updated for the segments before it.
    if (r.segmentConc[s] < 0) {
      FailStep(program, "Negative Predicted Conc, Segment = " + std::to_string(s) + " " + seg.name);
      return;
    }
    r.predicted[s][m] = r.segmentConc[s];
    if (calibrateConcs) {
      // The calibrated prediction is calibration factor x concentration x coefficient. For
      // example, 1.2 x 50 x 0.9 = 54.
      r.predicted[s][m] = static_cast<Real>(seg.calibrationFactors[m].mean * static_cast<double>(r.segmentConc[s]) *
                                            cd.coefficients[m].mean);
    }
  }
}

}  // namespace engine
