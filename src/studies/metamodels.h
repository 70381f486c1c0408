#pragma once
// The metamodel batch: the load-response study for twelve response variables (total P,
// chlorophyll-a, Secchi depth, the chlorophyll exceedance frequencies and the trophic
// state indices) by both load methods, the ten scaled rows of each study collected on
// the output workbook's sheet "MetaModels" with what the study chose.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "case/program.h"
#include "studies/load_response.h"

namespace studies {

inline constexpr const char* ConfirmText = "  This Will Take A While - OK to Proceed?  ";
inline constexpr const char* ConfirmTitle = "Confirm";
inline constexpr const char* MetaModelsSheet = "MetaModels";
inline constexpr int MetamodelHelpTopic = 1009;

// The variable list index of the batch's k-th variable (k = 1..12): 1, 3, 4, 19..27.
int MetamodelListIndex(int k);

// The batch's studies in order, as (variable list index, method): variable by variable,
// concentrations before flows, leaving out the indices a list of nvars entries lacks.
std::vector<std::pair<int, int>> MetamodelStudies(int nvars);

// One study with its chart for these choices, as the window runs it, given to
// RunResponseStudy with computed (null: none) and failure; true when its chart is
// shown (resultShown), which is when the batch collects its rows.
using RunStudy = std::function<bool(const ResponseChoices& choices, ComputedStudy* computed, StudyFailure& failure)>;

struct BatchOptions {
  int threads = 0;          // 0: engine::EngineThreads()
  bool deduplicate = true;  // false: every study computed in place, one after another
};

struct MetamodelOutcome {
  bool started = false;  // the range was legal and the question answered Yes
  int studiesRun = 0;
  int studiesFailed = 0;  // studies that ended on a failed run
  int blocksCollected = 0;
  int studiesComputed = 0;  // distinct studies computed ahead on copies
  int studiesInPlace = 0;   // studies whose computed copy could not stand for them
};

// RunMetamodels: checks the scale range once (its message, errorFlag 1 and nothing else
// when illegal), asks confirm, then runs every study with choices' tributary, segment
// and range. After each shown study: the listing "load response" copied into the output
// workbook without being delivered, its ten scaled rows copied to "MetaModels" below
// the rows already there (the sheet made from the template's after the first), and
// columns I..N filled. At the end one box, also logged, names every study that ended on
// a failed run with its verdict and the run's cause (none shows its own), "load
// response" is deleted and "MetaModels" activated,
// where they exist, and the collected sheet is delivered once by the output
// destination (under its own name, help topic MetamodelHelpTopic). The studies' engine work is
// done ahead (see batch_compute.h) unless options say otherwise; the cells, messages
// and boxes are those of the studies run one after another.
MetamodelOutcome RunMetamodels(Program& program, const ResponseChoices& choices, const std::function<bool()>& confirm,
                               const RunStudy& study, const BatchOptions& options = {});

}  // namespace studies
