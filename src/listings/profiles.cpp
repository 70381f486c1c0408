#include "listings/profiles.h"

#include <cmath>
#include <string>
#include <vector>

#include "case/helpers.h"
#include "listings/listing_kit.h"

namespace listings {

using namespace casemodel;

namespace {

enum class Quantity { Predicted, Observed, Ratio, ObservedError, PredictedError };

struct ProfileTable {
  Quantity quantity;
  const char* title;
};

constexpr ProfileTable Tables[] = {
    {Quantity::Predicted, "PREDICTED CONCENTRATIONS:"},      {Quantity::Observed, "OBSERVED CONCENTRATIONS:"},
    {Quantity::Ratio, "OBSERVED/PREDICTED RATIOS:"},         {Quantity::ObservedError, "OBSERVED STANDARD ERRORS"},
    {Quantity::PredictedError, "PREDICTED STANDARD ERRORS"},
};

// Segments 1 to Nseg, then the whole water body, when there is more than one segment.
int SegmentColumns(int Nseg) { return Nseg == 1 ? 1 : Nseg + 1; }

double Value(const Program& program, Quantity quantity, int s, int v) {
  const Real predicted = program.results.predicted[s][v];
  const MeanCv& observed = program.caseData.segments[s].observed[v];
  switch (quantity) {
    case Quantity::Predicted: return predicted;
    case Quantity::Observed: return observed.mean;
    case Quantity::Ratio: return SafeDivide(observed.mean, predicted);
    case Quantity::ObservedError: return static_cast<double>(observed.mean) * observed.cv;
    case Quantity::PredictedError: return std::sqrt(static_cast<double>(program.results.predictedVariance[s][v]));
  }
  return 0;
}

// The segment's number, or "Mean" at the right of its cell for the whole water body.
void PutSegmentKey(Listing& listing, int column, int s) {
  if (s == listing.program().caseData.Nseg + 1) {
    listing.PutText(column, "Mean", Align::Right);
  } else {
    listing.Put(column, s);
  }
}

// Title, heading row and one line per variable with a positive value in some column.
void ListTable(Listing& listing, const ProfileTable& table, int n) {
  const Program& program = listing.program();
  const ModelDictionary& dictionary = program.dictionary;
  listing.AddRows(2);
  listing.PutText(0, table.title);
  listing.Cell(0).SetBold(true);

  listing.AddRows(1);
  listing.PutText(0, "Variable  Segment-->");
  for (int s = 1; s <= n; ++s) PutSegmentKey(listing, s + 1, s);
  for (int column = 0; column <= n + 1; ++column) {
    if (column == 1) continue;
    listing.Cell(column).SetBold(true);
    listing.Cell(column).SetUnderline(true);
  }

  // The records' own 32-bit values go in as they are; the derived ones as computed.
  const bool recordValues = table.quantity == Quantity::Predicted || table.quantity == Quantity::Observed;
  std::vector<double> values(static_cast<size_t>(n) + 1);
  for (int j = 1; j <= dictionary.Nvars; ++j) {
    const int v = dictionary.variableOrder[j];
    bool any = false;
    for (int s = 1; s <= n; ++s) {
      values[s] = Value(program, table.quantity, s, v);
      if (values[s] > 0) any = true;
    }
    if (!any) continue;
    listing.AddRows(1);
    listing.PutText(0, dictionary.variableNames[v]);
    for (int s = 1; s <= n; ++s) {
      if (!(values[s] > 0)) {
        listing.Cell(s + 1).SetNumberFormat("0.0");
      } else if (recordValues) {
        listing.Put(s + 1, static_cast<Real>(values[s]), "0.0");
      } else {
        listing.Put(s + 1, values[s], "0.0");
      }
    }
  }
}

}  // namespace

// In: the last valid run's predictions and variances and the observed values. Out: the
// sheet "Profiles": the segment list, then the five tables.
bool ListProfiles(Program& program) {
  auto listing = Listing::Start(program, "Profiles", "A4");
  if (!listing) return false;
  const CaseData& data = program.caseData;
  const int n = SegmentColumns(data.Nseg);

  listing->PutText(0, "Segment", Align::Center);
  listing->Cell(0).SetBold(true);
  listing->PutText(1, " Name");
  listing->Cell(1).SetBold(true);
  for (int s = 1; s <= n; ++s) {
    listing->AddRows(1);
    PutSegmentKey(*listing, 0, s);
    listing->PutText(1, " " + data.segments[s].name);
  }
  listing->AddRows(1);

  for (const ProfileTable& table : Tables) ListTable(*listing, table, n);
  return true;
}

}  // namespace listings
