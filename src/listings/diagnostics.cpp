#include "listings/diagnostics.h"

#include <cmath>
#include <vector>

#include "listings/listing_kit.h"
#include "sheets/model.h"

namespace listings {

using namespace casemodel;

namespace {

// The variable whose reference statistics rank v: the exceedance frequencies and the
// chlorophyll index rank as chlorophyll-a, the phosphorus index as total P, the Secchi
// index as Secchi depth.
int RankVariable(int v) {
  if ((v >= ChlExceeds10 && v <= ChlExceeds60) || v == TrophicIndexChl) return ChlorophyllA;
  if (v == TrophicIndexP) return TotalPConc;
  if (v == TrophicIndexSecchi) return SecchiDepth;
  return v;
}

double Rank(const VariableStatistics& stats, double x) {
  return x > 0 ? RankAgainstDataset(x, stats.geometricMean, stats.logSd) : 0.0;
}

// One line of variable v of segment s at the next row; nothing when v has neither a
// prediction nor an observation there.
void ListVariable(Listing& listing, int s, int v, bool withObserved) {
  const Program& program = listing.program();
  const Real predicted = program.results.predicted[s][v];
  const double variance = program.results.predictedVariance[s][v];
  const MeanCv& observed = program.caseData.segments[s].observed[v];
  if (!(predicted > 0) && !(observed.mean > 0)) return;

  const int r = RankVariable(v);
  const VariableStatistics& stats = program.dictionary.variableStats[r];
  double pObs = Rank(stats, program.caseData.segments[s].observed[r].mean);
  double pPred = Rank(stats, program.results.predicted[s][r]);
  // A high index means a shallow Secchi depth: the rank runs the other way.
  if (v == TrophicIndexSecchi) {
    if (pObs > 0) pObs = 1 - pObs;
    if (pPred > 0) pPred = 1 - pPred;
  }

  listing.AddRows(1);
  listing.PutText(0, program.dictionary.variableNames[v]);
  if (predicted > 0) {
    listing.Put(1, predicted, "0.0");
    listing.Cell(2).SetNumberFormat("0.00");
    if (variance > 0) listing.Put(2, std::sqrt(variance) / predicted);
    listing.Cell(3).SetNumberFormat("0.0%");
    if (pPred > 0) listing.Put(3, pPred);
  }
  if (withObserved && observed.mean > 0) {
    listing.Put(4, observed.mean, "0.0");
    listing.Cell(5).SetNumberFormat("0.00");
    if (observed.cv > 0) listing.Put(5, observed.cv);
    listing.Cell(6).SetNumberFormat("0.0%");
    if (pObs > 0) listing.Put(6, pObs);
  }
}

}  // namespace

double RankAgainstDataset(double x, double geometricMean, double logSd) {
  if (x == geometricMean) return 0.5;
  if (x <= 0 || geometricMean <= 0 || logSd <= 0) return 0.0;
  return sheets::NormSDist(std::log(x / geometricMean) / logSd);
}

// In: the last valid run's predictions and variances, the observed values and the key
// sheet's variable table. Out: the sheet "Diagnostics", one block per segment, the
// whole water body first.
bool ListDiagnostics(Program& program, int kind) {
  const bool withObserved = kind == 1;
  auto listing = Listing::Start(program, "Diagnostics", "A4");
  if (!listing) return false;
  program.host->ShowStatus(withObserved ? "Predicted & Observed" : "Predicted");
  listing->PutText(0, withObserved ? "Predicted & Observed Values Ranked Against KV Model Development Dataset"
                                   : "Predicted Values Ranked Against KV Model Development Dataset");
  listing->Cell(0).SetBold(true);

  const CaseData& data = program.caseData;
  const ModelDictionary& dictionary = program.dictionary;
  for (const int s : SegmentOrder(data.Nseg)) {
    listing->AddRows(2);
    listing->PasteHeader(withObserved ? "Header_diag" : "header_diag_0", listing->Row());
    listing->Put(1, s, "", Align::Center);
    listing->PutText(2, data.segments[s].name);
    listing->AddRows(2);
    for (int j = 1; j <= dictionary.nDiagnostics; ++j) {
      ListVariable(*listing, s, dictionary.variableOrder[j], withObserved);
    }
  }
  return true;
}

}  // namespace listings
