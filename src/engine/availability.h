#pragma once
// The effective phosphorus and nitrogen loads: total forms, or availability-weighted
// sums of the total and the ortho-P (inorganic N) forms.

namespace casemodel {
struct EngineState;
}

namespace engine {

// The engine works on an engine state: the program's own or a copy of it.
using Program = casemodel::EngineState;

// Sets availabilityWeights and the names of EffectiveP and EffectiveN from the model
// and availability options, then rebuilds the effective internal, atmospheric and
// tributary loads of every modelled nutrient. Warnings and one fatal check.
void ApplyAvailabilityFactors(Program& program);

}  // namespace engine
