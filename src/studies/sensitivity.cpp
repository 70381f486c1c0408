/*
 * Runs the sensitivity study into a listing. For each substance from Conservative to Nitrogen
 * whose model option is at least 1, it lists a heading, then a row for each solved point of a grid
 * of multipliers on the substance's coefficient and on dispersion, then the observed row. The
 * helpers write cells of the listing's current row, and RunSensitivity adds the rows between them.
 * After each substance the coefficients are restored and the model solved again. After a failed
 * point no later grid runs, but later headings are still listed.
 */
#include "studies/sensitivity.h"

#include <optional>
#include <string>

#include "case/message_log.h"
#include "case/number_text.h"
#include "engine/run_driver.h"
#include "listings/listing_kit.h"

namespace studies {

using namespace casemodel;
using listings::Align;
using listings::Listing;

namespace {

// The heading of substance i: its name, and the segment numbers over their columns.
void ListHeading(Listing& listing, int i) {
  const Program& program = listing.program();
  const int nseg = program.caseData.Nseg;
  // Segment k goes in column k + 1 and "Mean" in column nseg + 2. With Nseg = 3 that is columns
  // 2..4, then 5.
  listing.PasteHeader("header_sensit", listing.Row());
  listing.PutText(4, program.labels.substanceNames[i]);
  listing.AddRows(1);
  listing.PutText(2, " Segment ->");
  listing.AddRows(1);
  for (int k = 1; k <= nseg; ++k) {
    listing.Put(k + 1, k);
    listing.Cell(k + 1).SetBold(true);
    listing.Cell(k + 1).SetUnderline(true);
  }
  listing.PutText(nseg + 2, "Mean", Align::Right);
  listing.Cell(nseg + 2).SetBold(true);
  listing.Cell(nseg + 2).SetUnderline(true);
  listing.AddRows(1);
}

void ListGridRow(Listing& listing, int i, Real substanceMultiplier, Real dispersionMultiplier) {
  const Program& program = listing.program();
  listing.Put(0, substanceMultiplier, "0.00");
  listing.Put(1, dispersionMultiplier, "0.00");
  // k = Nseg + 1 is the whole water body, so its prediction lands in column Nseg + 2, under
  // "Mean".
  for (int k = 1; k <= program.caseData.Nseg + 1; ++k) listing.Put(k + 1, program.results.predicted[k][i], "0");
}

void ListObserved(Listing& listing, int i) {
  const CaseData& data = listing.program().caseData;
  listing.PutText(0, "Observed:");
  for (int k = 1; k <= data.Nseg + 1; ++k) {
    const Real observed = data.segments[k].observed[i].mean;
    // Zero or negative means leave the cell blank, so missing observations show as gaps.
    if (observed > 0) listing.Put(k + 1, observed, "0");
  }
}

}  // namespace

std::string FailedGridPointText(const Program& program, int substance, Real substanceMultiplier,
                                Real dispersionMultiplier) {
  return "Run for " + program.labels.substanceNames[substance] + " at Subst. Coef Multiplier " +
         FormatReal(substanceMultiplier) + ", Disp. Coef Multiplier " + FormatReal(dispersionMultiplier) + " Failed";
}

bool RunSensitivity(Program& program) {
  std::optional<Listing> listing = Listing::Start(program, "Sensitivity", "A4");
  // No "Sensitivity" sheet in the template: nothing is solved or changed.
  if (!listing) return false;
  CaseData& data = program.caseData;
  // SolveModel clears errorFlag, so the restoring solution would hide a failed grid
  // point; the study keeps its own note of one.
  bool failed = false;
  std::string failedPoint;

  for (int i = Conservative; i <= Nitrogen; ++i) {
    if (data.modelOptions[i] < 1) continue;
    ListHeading(*listing, i);

    // The base values are kept so that each grid point scales them afresh and the end restores
    // them exactly.
    const Real d0 = data.coefficients[DispersionFactor].mean;
    const Real c0 = data.coefficients[i].mean;
    // The conservative substance has no coefficient of its own beside dispersion.
    const int substancePoints = i == Conservative ? 1 : 3;
    // With one segment, dispersion is tried only at multiplier 1.
    const int dispersionPoints = data.Nseg == 1 ? 1 : 3;
    // Multipliers by repeated 32-bit multiplication from 1/4 of 2 and 1/16 of 4:
    // exactly 0.5, 1, 2 and 0.25, 1, 4.
    Real f = substancePoints == 1 ? 1.0f : 2.0f / 4.0f;
    // The substance multiplier is outer and dispersion inner. With several segments, Total P gives
    // 9 rows: (0.5, 0.25), (0.5, 1), (0.5, 4), (1, 0.25) and so on. Conservative gives 3 rows at f
    // = 1.
    for (int a = 1; a <= substancePoints && !failed; ++a, f *= 2.0f) {
      if (i != Conservative) data.coefficients[i].mean = c0 * f;
      Real g = dispersionPoints == 1 ? 1.0f : 4.0f / 16.0f;
      for (int b = 1; b <= dispersionPoints; ++b, g *= 4.0f) {
        data.coefficients[DispersionFactor].mean = d0 * g;
        engine::SolveModel(program);
        if (program.log.ErrorRaised() || !program.HasValidResults()) {
          failed = true;
          failedPoint = FailedGridPointText(program, i, f, g);
          // The break ends the dispersion loop; the !failed test ends the substance loop.
          break;
        }
        listing->AddRows(1);
        ListGridRow(*listing, i, f, g);
      }
    }
    if (!failed) {
      listing->AddRows(2);
      ListObserved(*listing, i);
    }

    // Restoring also runs after a failure, so the case is left solved with its own coefficients.
    if (i != Conservative) data.coefficients[i].mean = c0;
    data.coefficients[DispersionFactor].mean = d0;
    engine::SolveModel(program);
    listing->AddRows(2);
  }
  if (failed) {
    // The flag is set only after the last restoring solution, which would otherwise clear it.
    program.log.errorFlag = 1;
    // The solutions log nothing, so without this box the study would end unexplained.
    const std::string text = SensitivityNotCompletedPrefix + failedPoint;
    program.host->MessageBox(text, MessageIcon::Exclamation, "");
    LogShownFailure(program.log, text);
    program.host->ShowStatus("Errors");
  }
  // True even after a failure: the failure travels in errorFlag.
  return true;
}

}  // namespace studies
