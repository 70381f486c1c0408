#include "studies/metamodels.h"

#include <memory>
#include <string>
#include <vector>

#include "case/message_log.h"
#include "engine/analysis_threads.h"
#include "sheets/errors.h"
#include "sheets/model.h"
#include "studies/batch_compute.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace studies {

using namespace casemodel;

namespace {

constexpr int Variables = 12;
constexpr const char* ListingName = "load response";
constexpr const char* ListingSheet = "Load Response";
// The ten scaled runs of the listing, without the base row.
constexpr const char* ScaledRows = "A11:H20";
constexpr int BlockRows = 10;
constexpr int FirstBlockRow = 2;  // below the headings

void Message(Program& program, const std::string& text) { program.host->MessageBox(text, MessageIcon::None, ""); }

// The studies that ended on a failed run, in batch order, one line each, by the names
// the batch writes in columns L and M, with the run's cause after the verdict.
void ShowFailedStudies(Program& program, const std::vector<std::string>& failed, int studies) {
  if (failed.empty()) return;
  std::string text = std::string("Load Response Not Completed in ") + std::to_string(failed.size()) + " of " +
                     std::to_string(studies) + " Studies:";
  for (const std::string& line : failed) text += "\n" + line;
  program.host->MessageBox(text, MessageIcon::Exclamation, "");
  LogShownFailure(program.log, text);
}

std::shared_ptr<sheets::Worksheet> TemplateSheet(Program& program, const char* name) {
  auto book = workbook::TemplateWorkbook(program);
  return book ? book->FindSheet(name) : nullptr;
}

// The row below the blocks already collected: the sheet holds its headings and whole
// blocks only, so this is where the last block's row + 10 lies.
int NextBlockRow(sheets::Worksheet& sheet) {
  const sheets::Range used = sheet.UsedRange();
  const int last = used.Row() + used.RowCount() - 1;
  return last < FirstBlockRow ? FirstBlockRow : last + 1;
}

// The metamodel sheet of the output workbook, found by its name; made from the
// template's after the listing's sheet when there is none yet.
std::shared_ptr<sheets::Worksheet> MetamodelSheet(Program& program, sheets::Workbook& output,
                                                  const sheets::Worksheet& listing, int& metaModelRow) {
  if (auto sheet = output.FindSheet(MetaModelsSheet)) {
    metaModelRow = NextBlockRow(*sheet);
    return sheet;
  }
  auto source = TemplateSheet(program, MetaModelsSheet);
  if (!source) {
    Message(program, workbook::MissingSheetMessage(MetaModelsSheet));
    return nullptr;
  }
  auto sheet = output.CopySheet(*source, listing.Index() + 1);
  sheet->SetName(MetaModelsSheet);
  sheet->SetDisplayGridlines(false);
  metaModelRow = FirstBlockRow;
  return sheet;
}

// Copies the study's listing into the output workbook, undelivered: one window for 24
// studies would be 24 windows. Adds its ten scaled rows, with what the study chose in
// I..N, to the metamodel sheet. False when nothing was added.
bool CollectBlock(Program& program, const ResponseChoices& choices) {
  workbook::CopySheetToOutput(program, ListingName);
  auto output = workbook::OutputWorkbook(program);
  auto source = TemplateSheet(program, ListingSheet);
  if (!output || !source) return false;
  auto listing = output->FindSheet(ListingName);
  if (!listing) return false;

  int metaModelRow = FirstBlockRow;
  auto sheet = MetamodelSheet(program, *output, *listing, metaModelRow);
  if (!sheet) return false;
  workbook::Link(program).outputSheet = sheet;
  source->Range(ScaledRows).CopyTo(sheet->Range("A" + std::to_string(metaModelRow)));

  const CaseData& data = program.caseData;
  const int listIndex = choices.variable - 1;
  const int segment = choices.segment == data.Nseg + 1 ? 0 : choices.segment;
  const std::string& variableText = program.dictionary.variableNames[choices.variable];
  const std::string segmentText = SegmentEntry(program, choices.segment);
  for (int row = metaModelRow; row < metaModelRow + BlockRows; ++row) {
    const std::string r = std::to_string(row);
    sheet->Range("I" + r).SetValue(listIndex);
    sheet->Range("J" + r).SetValue(choices.method);
    sheet->Range("K" + r).SetValue(segment);
    sheet->Range("L" + r).SetValue(variableText);
    sheet->Range("M" + r).SetValue(MethodNames[choices.method]);
    sheet->Range("N" + r).SetValue(segmentText);
  }
  return true;
}

// The listing's sheet goes and the collected rows come to the front, where they exist,
// and reach the user once, as they stand: the template's sheet is not copied over them.
void FinishBatch(Program& program, bool collected) {
  auto output = workbook::OutputWorkbook(program);
  if (!output) return;
  auto listing = output->FindSheet(ListingName);
  if (listing && output->SheetCount() > 1) listing->Delete();
  program.host->OutputWorkbookChanged();
  auto sheet = output->FindSheet(MetaModelsSheet);
  if (!sheet) return;
  sheet->Activate();
  if (!collected) return;
  program.run.helpTopic = MetamodelHelpTopic;
  workbook::DeliverOutputSheet(program, *sheet, MetaModelsSheet, MetaModelsSheet, MetamodelHelpTopic);
}

}  // namespace

int MetamodelListIndex(int k) {
  int j = k;
  if (j > 1) j += 1;
  if (j > 4) j += 14;
  return j;
}

std::vector<std::pair<int, int>> MetamodelStudies(int nvars) {
  std::vector<std::pair<int, int>> studies;
  for (int k = 1; k <= Variables; ++k) {
    const int j = MetamodelListIndex(k);
    if (j >= nvars) continue;
    for (int m : {static_cast<int>(VaryInflowConcs), static_cast<int>(VaryFlows)}) studies.emplace_back(j, m);
  }
  return studies;
}

MetamodelOutcome RunMetamodels(Program& program, const ResponseChoices& choices, const std::function<bool()>& confirm,
                               const RunStudy& study, const BatchOptions& options) {
  MetamodelOutcome outcome;
  // Checked once here rather than by each of the 24 studies.
  if (!LegalScaleRange(choices)) {
    Message(program, IllegalRangeMessage);
    program.log.errorFlag = 1;
    return outcome;
  }
  if (confirm && !confirm()) return outcome;
  outcome.started = true;

  const auto plan = MetamodelStudies(program.dictionary.Nvars);
  std::unique_ptr<BatchPrecompute> ahead;
  if (options.deduplicate && study) {
    ahead = std::make_unique<BatchPrecompute>(program, choices, plan,
                                              options.threads > 0 ? options.threads : engine::EngineThreads());
  }
  std::vector<std::string> failed;
  try {
    for (int k = 0; k < static_cast<int>(plan.size()); ++k) {
      const auto [listIndex, method] = plan[k];
      ResponseChoices run = choices;
      run.variable = listIndex + 1;
      run.method = method;
      ++outcome.studiesRun;
      if (!study) continue;
      ComputedStudy* computed = ahead ? ahead->ForStudy(k) : nullptr;
      if (computed) computed->used = false;
      StudyFailure failure;
      const bool shown = study(run, computed, failure);
      if (computed && !computed->used) ++outcome.studiesInPlace;
      if (!failure.verdict.empty()) {
        std::string line =
            program.dictionary.variableNames[run.variable] + ", " + MethodNames[method] + ": " + failure.verdict;
        if (!failure.cause.empty()) line += " (" + failure.cause + ")";
        failed.push_back(line);
      }
      if (!shown) continue;
      if (CollectBlock(program, run)) ++outcome.blocksCollected;
    }
    outcome.studiesFailed = static_cast<int>(failed.size());
    // Said before the collected rows are shown, which then lack these studies' blocks.
    ShowFailedStudies(program, failed, static_cast<int>(plan.size()));
    FinishBatch(program, outcome.blocksCollected > 0);
  } catch (const sheets::Error& error) {
    Message(program, error.what());
  }
  if (ahead) outcome.studiesComputed = ahead->Computed();
  return outcome;
}

}  // namespace studies
