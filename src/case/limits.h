/*
 * Sets the array sizes of the data model and the named indexes into its records. Each Slots
 * constant is one more than the highest index it holds, slot 0 included. The tributary, global and
 * balance-term enumerations follow the order of the label tables filled by Output_Init.
 */
#pragma once
// Limits of the data model and the enumerations that index the case records.
// Every enumeration is numbered from 1; slot 0 of every record array holds no record.

#include <cstdint>

namespace casemodel {

using Int = std::int16_t;  // the case's integers and flags are 16-bit
using Real = float;        // the case's reals are 32-bit

constexpr int MaxSegments = 50;  // slot Nseg + 1 must fit, so storage is 0..51
constexpr int SegmentSlots = 52;
constexpr int MaxInsertSegments = 49;  // segment insert stops here
constexpr int MaxTributaries = 100;
constexpr int TributarySlots = 101;
constexpr int MaxInsertTributaries = 99;
constexpr int MaxChannels = 10;
constexpr int ChannelSlots = 11;
constexpr int LandUseCount = 8;
constexpr int LandUseSlots = 9;
// ModelOption runs 1..12, exactly MaxOptions.
constexpr int MaxOptions = 12;
// CoefficientIndex names 17 of these 20.
constexpr int MaxCoefficients = 20;
constexpr int MaxVariables = 30;
// Equals the last ResultVariable, TrophicIndexSecchi = 28.
constexpr int MaxDictionaryVariables = 28;
constexpr int NoteLines = 10;
constexpr int SubstanceSlots = 8;  // 0..7
constexpr int TermSlots = 21;      // balance terms 0..20
constexpr int QuantitySlots = 5;   // balance quantities 0..4
constexpr int GroupSumSlots = 7;   // GroupSum 0..6
// Each of these counts slot 0 too, so ScratchSlots covers 0..500.
constexpr int ScratchSlots = 501;
constexpr int ErrorVectorSlots = 10001;
constexpr int BaseOutputSlots = 3001;

enum SubstanceIndex : int {
  ConservativeSubstance = 1,
  TotalP = 2,
  TotalN = 3,
  OrthoP = 4,
  InorganicN = 5,
  // Output_Init labels 6 and 7 as total P and total N and maps Phosphorus and Nitrogen to them
  // through substanceMap.
  EffectiveP = 6,
  EffectiveN = 7,
};

enum ModelSubstance : int { Conservative = 1, Phosphorus = 2, Nitrogen = 3 };

enum ResultVariable : int {
  ConservativeConc = 1,
  TotalPConc = 2,
  TotalNConc = 3,
  ChlorophyllA = 4,
  SecchiDepth = 5,
  OrganicN = 6,
  TotalPMinusOrthoP = 7,
  HypolimneticO2Depletion = 8,
  MetalimneticO2Depletion = 9,
  CompositeNutrient = 10,
  ResponseProduct1 = 11,
  ResponseProduct2 = 12,
  NPRatio = 13,
  TurbidityMixedDepth = 14,
  MixedDepthSecchi = 15,
  ChlSecchi = 16,
  ChlTotalP = 17,
  NonAlgalTurb = 18,
  InorganicNPRatio = 19,
  ChlExceeds10 = 20,
  ChlExceeds20 = 21,
  ChlExceeds30 = 22,
  ChlExceeds40 = 23,
  ChlExceeds50 = 24,
  ChlExceeds60 = 25,
  TrophicIndexP = 26,
  TrophicIndexChl = 27,
  TrophicIndexSecchi = 28,
};

enum CoefficientIndex : int {
  DispersionFactor = 1,
  TotalPFactor = 2,
  TotalNFactor = 3,
  ChlorophyllFactor = 4,
  SecchiFactor = 5,
  OrganicNFactor = 6,
  TpOrthoPFactor = 7,
  HodFactor = 8,
  ModFactor = 9,
  SecchiChlSlope = 10,
  MinimumQs = 11,
  ChlFlushingTerm = 12,
  ChlTemporalCv = 13,
  TotalPAvailability = 14,
  OrthoPAvailability = 15,
  TotalNAvailability = 16,
  InorganicNAvailability = 17,
};

enum ModelOption : int {
  ConservativeOption = 1,
  PhosphorusOption = 2,
  NitrogenOption = 3,
  ChlorophyllOption = 4,
  TransparencyOption = 5,
  DispersionOption = 6,
  PhosphorusCalibrationOption = 7,
  NitrogenCalibrationOption = 8,
  ErrorAnalysisOption = 9,
  AvailabilityOption = 10,
  BalanceTablesOption = 11,
  OutputDestinationOption = 12,
};

// Unlike the index enumerations, these start at 0: NoCalibration, NoErrorAnalysis,
// AvailabilityOff, ObservedWhereAvailable and TextWindow are each the 0 value.
enum CalibrationMode : int { NoCalibration = 0, CalibrateDecayRates = 1, CalibrateConcentrations = 2 };
enum ErrorAnalysisMode : int { NoErrorAnalysis = 0, AllInputs = 1, ModelParameters = 2, DataInputs = 3 };
enum AvailabilityMode : int { AvailabilityOff = 0, AvailabilityFirstModel = 1, AvailabilityAllModels = 2 };
enum BalanceConcentration : int { ObservedWhereAvailable = 0, PredictedOnly = 1 };
enum OutputDestination : int { TextWindow = 0, Notepad = 1, ExcelWorkbook = 2 };

// Same order as tribTypeNames in Output_Init.
enum TributaryType : int {
  MonitoredInflow = 1,
  NonPointInflow = 2,
  PointSource = 3,
  ReservoirOutflow = 4,
  DownstreamBoundary = 5,
};

// Same order as globalNames in Output_Init.
enum GlobalIndex : int { AveragingPeriod = 1, PrecipitationDepth = 2, EvaporationDepth = 3, StorageGain = 4 };

// Each value is the 1-based position of its name in balanceTermNames, and the order lists of
// Output_Init hold these numbers.
enum BalanceTerm : int {
  Precipitation = 1,
  ExternalInflow = 2,
  Evaporation = 3,
  GaugedOutflow = 4,
  Retention = 5,
  AdvectiveInflow = 6,
  AdvectiveOutflow = 7,
  DiffusiveInflow = 8,
  TotalInflow = 9,
  TotalOutflow = 10,
  StorageIncrease = 11,
  DiffusiveOutflow = 12,
  NetDiffusiveInflow = 13,
  NetDiffusiveOutflow = 14,
  InternalLoad = 15,
  TributaryInflow = 16,
  NonpointSourceInflow = 17,
  PointSourceInflow = 18,
};

// Values 1..4 fill QuantitySlots above slot 0.
enum BalanceQuantity : int { WaterFlow = 1, ConservativeLoad = 2, PhosphorusLoad = 3, NitrogenLoad = 4 };

}  // namespace casemodel
