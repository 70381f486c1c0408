#include "engine/availability.h"

#include <string>

#include "case/helpers.h"
#include "case/program.h"

namespace engine {

using namespace casemodel;

namespace {

// Weights of one nutrient: total form j, dissolved form i = j + 2, name slot f.
// a is the nutrient's model code, b the availability option.
void SetWeights(Program& program, int a, int b, int j, int f, const char* totalName, const char* availableName,
                const char* warning) {
  const CaseData& data = program.caseData;
  auto& w = program.results.availabilityWeights;
  auto& names = program.labels.substanceNames;
  const int i = j + 2;
  const bool applied = !(b == AvailabilityOff || a == 2 || (b == AvailabilityFirstModel && a != 1));
  if (!applied) {
    names[f] = totalName;
    w[j] = 1;
    w[i] = 0;
    return;
  }
  // The dissolved-form coefficient follows the total-form one in the table.
  const Real totalWeight = data.coefficients[j == TotalP ? TotalPAvailability : TotalNAvailability].mean;
  const Real dissolvedWeight = data.coefficients[j == TotalP ? OrthoPAvailability : InorganicNAvailability].mean;
  if (dissolvedWeight != 0) {
    names[f] = availableName;
    if (a > 1) program.AddMessage(0, warning);
  } else {
    names[f] = totalName;
  }
  w[j] = totalWeight;
  w[i] = dissolvedWeight;
}

// X(f) := w(i) X(i) + w(j) X(j); standard deviations add linearly.
void Combine(MeanCv* x, const std::array<Real, 9>& w, int i, int j, int f) {
  const double wi = w[i];
  const double wj = w[j];
  x[f].mean = static_cast<Real>(wi * x[i].mean + wj * x[j].mean);
  const double sd = wi * x[i].mean * x[i].cv + wj * x[j].mean * x[j].cv;
  x[f].cv = static_cast<Real>(SafeDivide(sd, x[f].mean));
}

}  // namespace

// Reads the options, coefficients 14..17 and every load; writes the weights, the
// names of substances 6 and 7 and member EffectiveP / EffectiveN of the loads.
void ApplyAvailabilityFactors(Program& program) {
  CaseData& data = program.caseData;
  const auto& w = program.results.availabilityWeights;
  const auto& names = program.labels.substanceNames;
  const int availability = data.modelOptions[AvailabilityOption];

  SetWeights(program, data.modelOptions[PhosphorusOption], availability, TotalP, EffectiveP, "TOTAL P", "AVAILABLE P",
             "Warning: Availability Factors Applied to Phosphorus Loads");
  SetWeights(program, data.modelOptions[NitrogenOption], availability, TotalN, EffectiveN, "TOTAL N", "AVAILABLE N",
             "Warning: Availability Factors Applied to Nitrogen Loads");

  for (int j : {static_cast<int>(TotalP), static_cast<int>(TotalN)}) {
    if (data.modelOptions[j] <= 0) continue;  // the nutrient's model is off
    const int f = program.labels.substanceMap[j];
    const int i = j + 2;

    for (int s = 1; s <= data.Nseg; ++s) data.segments[s].internalLoads[f] = data.segments[s].internalLoads[j];

    if (!(static_cast<double>(w[i]) + w[j] > 0)) {
      program.AddMessage(1, "Invalid Availability Factors for " + names[j]);
    }
    Combine(data.atmosLoads.data(), w, i, j, f);
    if (!(data.atmosLoads[i].mean > 0) && w[i] > 0) {
      program.AddMessage(0, "Warning: No Atmospheric Load for " + names[i]);
    }

    for (int t = 1; t <= data.Ntrib; ++t) {
      Tributary& trib = data.tributaries[t];
      if (trib.tribType < ReservoirOutflow) {
        const bool nonPoint = trib.tribType == NonPointInflow;
        Combine(trib.inflowConc.data(), w, i, j, f);
        for (int k : {j, i}) {
          const Real conc = nonPoint ? trib.nonPointConc[k].mean : trib.inflowConc[k].mean;
          if (w[k] > 0 && !(conc > 0)) {
            const std::string where =
                nonPoint ? "Warning: Inflow Conc <=0 for Non-Point Inflow Trib " : "Warning: Inflow Conc <=0 for Trib ";
            program.AddMessage(0, where + std::to_string(t) + " " + names[k]);
          }
        }
        Combine(trib.nonPointConc.data(), w, i, j, f);
      } else {
        // Withdrawals and boundaries carry the total form unweighted.
        trib.inflowConc[f] = trib.inflowConc[j];
        trib.nonPointConc[f] = trib.nonPointConc[j];
      }
    }
  }
}

}  // namespace engine
