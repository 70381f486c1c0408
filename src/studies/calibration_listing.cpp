#include "studies/calibration_listing.h"

#include <cmath>
#include <optional>

#include "case/helpers.h"
#include "listings/listing_kit.h"
#include "studies/objective.h"

namespace studies {

using namespace casemodel;
using listings::Align;
using listings::Listing;

namespace {

constexpr int CalibratedVariables = 4;

// The row's ratios are held as 32-bit reals. A CV or t ratio beyond that range (of a
// tiny prediction or CV) stays a 64-bit number instead of overflowing.
double Narrowed(double value) {
  const Real narrow = static_cast<Real>(value);
  return std::isfinite(narrow) ? narrow : value;
}

void PutNarrowed(Listing& listing, int column, double value) {
  const Real narrow = static_cast<Real>(value);
  if (std::isfinite(narrow)) {
    listing.Put(column, narrow, "0.00");
  } else {
    listing.Put(column, value, "0.00");
  }
}

// One segment row: the factor columns only for real segments, not the whole water body.
void ListSegmentRow(Listing& listing, int s, int v) {
  const Program& program = listing.program();
  const CaseData& data = program.caseData;
  const Segment& segment = data.segments[s];
  const Real P = program.results.predicted[s][v];
  const Real O = segment.observed[v].mean;
  const Real CVo = segment.observed[v].cv;
  const double CVp = Narrowed(std::sqrt(Max(0, program.results.predictedVariance[s][v])) / P);
  const Real r = static_cast<Real>(std::log(static_cast<double>(O) / P));
  const double S = Narrowed(std::sqrt(CVp * CVp + static_cast<double>(CVo) * CVo));
  const double t = Narrowed(SafeDivide(r, S));
  listing.Put(0, s, "", Align::Center);
  listing.Put(1, static_cast<int>(segment.segmentGroup), "", Align::Center);
  listing.PutText(2, segment.name);
  if (s <= data.Nseg) {
    listing.Put(3, segment.calibrationFactors[v].mean, "0.00");
    listing.Put(4, segment.calibrationFactors[v].cv, "0.00");
  }
  listing.Put(5, P, "0.0");
  PutNarrowed(listing, 6, CVp);
  listing.Put(7, O, "0.0");
  listing.Put(8, CVo, "0.00");
  listing.Put(9, r, "0.00");
  PutNarrowed(listing, 10, S);
  PutNarrowed(listing, 11, t);
}

// The block of variable v: its heading with R-squared and the global coefficient, then
// a row for every segment with both an observed and a predicted value.
void ListCalibrationVariable(Listing& listing, int v) {
  Program& program = listing.program();
  const CaseData& data = program.caseData;
  listing.AddRows(1);
  listing.PasteHeader("header_calib", listing.Row());
  const FitMeasures fit = FitStatistics(program, v);
  listing.Cell(2).SetValue(program.dictionary.variableNames[v]);
  listing.Cell(2).SetBold(true);
  listing.Put(4, fit.rSquared, "0.00");
  listing.AddRows(1);
  listing.Put(3, data.coefficients[v].mean, "0.00");
  listing.Put(5, data.coefficients[v].cv, "0.00");
  listing.AddRows(2);

  // A single segment is the whole water body; its mean would repeat it.
  const int last = data.Nseg == 1 ? 1 : data.Nseg + 1;
  for (int s = 1; s <= last; ++s) {
    if (!(data.segments[s].observed[v].mean > 0) || !(program.results.predicted[s][v] > 0)) continue;
    listing.AddRows(1);
    ListSegmentRow(listing, s, v);
  }
}

}  // namespace

bool ListCalibrations(Program& program) {
  if (!program.HasValidResults()) return false;
  std::optional<Listing> listing;
  for (int v = 1; v <= CalibratedVariables; ++v) {
    if (program.caseData.modelOptions[v] <= 0) continue;
    if (!listing) {
      listing = Listing::Start(program, "calibrations", "A3");
      if (!listing) return false;
    } else {
      listing->AddRows(2);
    }
    ListCalibrationVariable(*listing, v);
  }
  return listing.has_value();
}

}  // namespace studies
