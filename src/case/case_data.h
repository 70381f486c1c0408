#pragma once
// The inputs of one case: the records that files, worksheets and editors fill
// and the model run reads. Records are indexed from 1; slot 0 holds none.

#include <array>
#include <string>

#include "case/limits.h"

namespace casemodel {

// An uncertain value: mean, and coefficient of variation (sd / mean; 0 = certain).
struct MeanCv {
  Real mean = 0;
  Real cv = 0;
  bool operator==(const MeanCv&) const = default;
};

struct Segment {
  std::string name;
  Int outflowSegment = 0;  // 0: the outflow leaves the water body
  Int segmentGroup = 0;
  Real surfaceArea = 0;          // km2
  Real meanDepth = 0;            // m
  Real length = 0;               // km
  MeanCv mixedLayerDepth;        // m
  MeanCv hypolimneticThickness;  // m
  MeanCv nonAlgalTurbidity;      // 1/m
  Int spareInteger = 0;          // carried through the case file only
  Real spareReal = 0;
  std::array<MeanCv, SubstanceSlots> internalLoads{};  // mg/m2-day
  std::array<MeanCv, MaxVariables + 1> observed{};     // by ResultVariable
  std::array<MeanCv, 10> calibrationFactors{};         // by CoefficientIndex 1..9
  bool operator==(const Segment&) const = default;
};

struct Tributary {
  std::string name;
  Int tribSegment = 0;    // 0: enters no segment, ignored by the model
  Int tribType = 0;       // TributaryType
  Real drainageArea = 0;  // km2
  MeanCv flow;            // hm3/yr
  Real spareReal = 0;
  std::array<MeanCv, 10> inflowConc{};                // ppb, by SubstanceIndex
  std::array<Real, LandUseSlots> landUseAreas{};      // km2 per land use 1..8
  Real nonPointArea = 0;                              // derived by every run
  MeanCv nonPointFlow;                                // derived by every run
  std::array<MeanCv, SubstanceSlots> nonPointConc{};  // derived by every run
  bool operator==(const Tributary&) const = default;
};

struct Channel {
  std::string name;
  Int fromSegment = 0;
  Int toSegment = 0;
  MeanCv advectiveFlow;  // hm3/yr, one way from fromSegment to toSegment
  MeanCv exchangeFlow;   // hm3/yr, two-way exchange
  bool operator==(const Channel&) const = default;
};

struct LandUse {
  std::string name;
  MeanCv runoff;                                    // m/yr
  std::array<MeanCv, SubstanceSlots> exportConc{};  // ppb, by SubstanceIndex 1..5
  bool operator==(const LandUse&) const = default;
};

struct CaseData {
  std::string title;
  std::array<std::string, NoteLines + 1> notes{};
  Int Nseg = 0;
  Int Ntrib = 0;
  Int Npipe = 0;
  std::array<MeanCv, 10> globalInputs{};                   // by GlobalIndex
  std::array<Int, MaxOptions + 1> modelOptions{};          // by ModelOption
  std::array<MeanCv, MaxCoefficients + 1> coefficients{};  // by CoefficientIndex
  std::array<MeanCv, SubstanceSlots> atmosLoads{};         // mg/m2-yr, by SubstanceIndex
  std::array<Segment, SegmentSlots> segments{};            // slot Nseg + 1: whole water body
  std::array<Tributary, TributarySlots> tributaries{};
  std::array<Channel, ChannelSlots> channels{};
  std::array<LandUse, LandUseSlots> landUses{};
  bool operator==(const CaseData&) const = default;
};

}  // namespace casemodel
