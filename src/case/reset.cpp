/*
 * Returns the case to its empty state. The result variances are cleared first, while Nseg still
 * holds the old segment count. Then every table slot from 0 up is cleared, options and
 * coefficients are copied from the dictionary defaults, and the counts and names of the single
 * segment and tributary are set. Results are marked invalid last.
 */
#include "case/reset.h"

#include "case/program.h"
#include "case/records.h"

namespace casemodel {

namespace {

// Empties the variances that the error analysis filled for the case as it was:
// the overall balance, the predictions of segments 1..Nseg + 1 and the CVs of the
// derived observed variables.
void ClearResultVariances(Program& program) {
  const CaseData& data = program.caseData;
  ModelResults& results = program.results;
  const int nterms = program.labels.Nterms;
  const int nvars = program.dictionary.Nvars;
  // Must be read before ResetCase sets Nseg to 1: with 4 segments this reaches slots 1..5.
  const int lastSegment = data.Nseg + 1;
  for (int q = 1; q <= 4; ++q) {
    for (int term = 1; term <= nterms && term < TermSlots; ++term) results.overallBalanceVariance[q][term] = 0;
  }
  // The overall balance above is cleared even when this segment range is unusable.
  if (lastSegment < 1 || lastSegment >= SegmentSlots) return;
  for (int v = 1; v <= nvars && v <= MaxVariables; ++v) {
    for (int s = 1; s <= lastSegment; ++s) results.predictedVariance[s][v] = 0;
  }
  // Variables from 11 up lie outside the 1..9 observed slots that ClearSegment resets, so their
  // CVs are cleared here.
  for (int v = 11; v <= nvars && v <= MaxVariables; ++v) {
    for (int s = 1; s <= lastSegment; ++s) program.caseData.segments[s].observed[v].cv = 0;
  }
}

}  // namespace

void ResetCase(Program& program) {
  CaseData& data = program.caseData;
  const ModelDictionary& dictionary = program.dictionary;

  ClearResultVariances(program);
  for (int t = 0; t <= MaxTributaries; ++t) ClearTributary(data, t);
  for (int s = 0; s <= MaxSegments; ++s) ClearSegment(data, s);
  for (int c = 0; c <= MaxChannels; ++c) ClearChannel(data, c);
  for (int o = 1; o <= dictionary.Noptions && o <= MaxOptions; ++o) data.modelOptions[o] = dictionary.optionDefaults[o];
  for (int k = 0; k <= dictionary.ncoef && k <= MaxCoefficients; ++k)
    data.coefficients[k] = dictionary.coefficientDefaults[k];
  for (int u = 1; u <= LandUseCount; ++u) {
    LandUse& use = data.landUses[u];
    use.runoff = {};
    for (int j = 1; j <= program.labels.Nsubstances; ++j) use.exportConc[j] = {};
  }
  data.Nseg = 1;
  data.Ntrib = 1;
  data.Npipe = 0;
  data.segments[1].name = "Segment 1";
  data.tributaries[1].name = "Trib 1";
  for (int g = 1; g <= program.labels.Nglobals; ++g) data.globalInputs[g] = {};
  // Every global input is zeroed except the averaging period's mean, which starts at 1.
  data.globalInputs[AveragingPeriod].mean = 1.0f;
  for (int n = 1; n <= NoteLines; ++n) data.notes[n].clear();
  data.title.clear();
  program.log.messageText.clear();
  program.log.messageCount = 0;
  program.resultsValid = 0;
}

}  // namespace casemodel
