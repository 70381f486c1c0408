#include "listings/t_tests.h"

#include <cmath>
#include <vector>

#include "listings/listing_kit.h"

namespace listings {

using namespace casemodel;

namespace {

// The observed inputs and the first derived variables; rows further down the key
// sheet's table are never tested.
constexpr int TestedRows = 13;

// A ratio or t statistic; 0 stands for one that is missing, and leaves the cell empty.
void PutIfNotZero(Listing& listing, int column, double value) {
  if (value != 0) listing.Put(column, value, "0.00");
}

// One line of variable v of segment s at the next row, when v is both observed and
// predicted there.
void ListVariable(Listing& listing, int s, int v) {
  const Program& program = listing.program();
  const Real P = program.results.predicted[s][v];
  const MeanCv& observed = program.caseData.segments[s].observed[v];
  const Real O = observed.mean;
  if (!(O > 0) || !(P > 0)) return;

  const double CVo = observed.cv;
  const double CVp = std::sqrt(static_cast<double>(program.results.predictedVariance[s][v])) / P;
  const double R = static_cast<double>(O) / P;
  const double d = std::log(R);
  const double modelCv = program.dictionary.variableStats[v].modelErrorCv;
  const double totalCv = std::sqrt(CVp * CVp + CVo * CVo);
  const double t1 = CVo > 0 ? d / CVo : 0.0;
  const double t2 = modelCv > 0 ? d / modelCv : 0.0;
  double t3 = totalCv > 0 ? d / totalCv : 0.0;
  if (program.caseData.modelOptions[ErrorAnalysisOption] == NoErrorAnalysis) t3 = 0;

  listing.AddRows(1);
  listing.PutText(0, program.dictionary.variableNames[v]);
  listing.Put(1, O, "0.0");
  listing.Put(2, observed.cv, "0.00");
  listing.Put(3, P, "0.0");
  listing.Put(4, CVp, "0.00");
  PutIfNotZero(listing, 5, R);
  PutIfNotZero(listing, 6, t1);
  PutIfNotZero(listing, 7, t2);
  PutIfNotZero(listing, 8, t3);
}

}  // namespace

// In: the last valid run's predictions and variances, the observed values and the key
// sheet's variable table with its model error CVs. Out: the sheet "T tests", one block
// per segment, the whole water body first.
bool ListTTests(Program& program) {
  auto listing = Listing::Start(program, "T tests", "A4");
  if (!listing) return false;
  listing->PasteHeader("Header_ttest1", 0);
  listing->SetRow(3);

  const CaseData& data = program.caseData;
  for (const int s : SegmentOrder(data.Nseg)) {
    listing->AddRows(2);
    listing->PasteHeader("Header_ttest2", listing->Row());
    // The whole water body has a name but no number.
    if (s <= data.Nseg) {
      listing->Put(1, s, "", Align::Center);
    } else {
      listing->Cell(1).SetHorizontalAlignment(sheets::HorizontalAlignment::Center);
    }
    listing->PutText(2, data.segments[s].name);
    listing->AddRows(2);
    for (int j = 1; j <= TestedRows; ++j) ListVariable(*listing, s, program.dictionary.variableOrder[j]);
  }
  return true;
}

}  // namespace listings
