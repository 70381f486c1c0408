#pragma once
// The load-response study on "Load Response" (anchor A3): the phosphorus loads of one
// tributary or of all of them scaled over ten factors from a low to a high bound, by
// their total P and ortho-P concentrations or by their flows; for the base case and each
// scale the model is solved with its error analysis and one row lists the tributary
// flow and load, one prediction, its CV and a one-CV band. The chart of "plot response"
// shows the rows; its picture is drawn by the caller and stays in memory.

#include <functional>
#include <optional>
#include <string>

#include "case/program.h"
#include "listings/chart_it.h"

namespace studies {

using casemodel::Program;

enum LoadMethod : int { VaryInflowConcs = 0, VaryFlows = 1 };

inline constexpr const char* IllegalRangeMessage = "Illegal Range for Load Scale";
inline constexpr const char* MethodNames[] = {"Vary Inflow Concs", "Vary Flows"};
inline constexpr const char* AllTributariesEntry = "All";

// What the load-response window's controls say at the start of a study.
struct ResponseChoices {
  int tributary = 0;  // 0: all tributaries, t: tributary t alone
  int segment = 1;    // 1..Nseg, or Nseg + 1 for the whole water body
  int variable = 2;   // ResultVariable
  int method = VaryInflowConcs;
  std::optional<float> low;   // nothing: the box holds no number
  std::optional<float> high;
};

// The list entries: tributary t (0 "All") and segment s as the number formatted "00", a
// blank and the name; the whole water body by its name alone.
std::string TributaryEntry(const Program& program, int t);
std::string SegmentEntry(const Program& program, int s);

// A box's number as a scale: nothing when there is none or it does not fit 32 bits.
std::optional<float> ScaleValue(std::optional<double> number);
// Both bounds are numbers and high is not below low.
bool LegalScaleRange(const ResponseChoices& choices);
// The scale of run r: 1 for the base run 0, else low + step * (r - 1) with the 32-bit
// step (high - low) / 9, so that runs 1..10 run from low to high in equal steps.
float ResponseScale(float low, float high, int run);

// Shows a status text in the window's own status label.
using StatusText = std::function<void(const std::string&)>;

// RunLoadResponse: an illegal range shows its message, sets errorFlag and changes
// nothing. Otherwise the listing is rebuilt, the chosen tributaries' fields are scaled
// and put back bit for bit, and the restored case is run again with its checks; then
// every picture on the sheet is replaced, outside batch mode, by the chart that draw
// makes (none without draw). False after a failed run: errorFlag 1, resultsValid 0,
// the rows written so far kept and nothing pasted.
bool RunLoadResponse(Program& program, const ResponseChoices& choices, const listings::DrawPicture& draw,
                     const StatusText& status);

enum class StudyCaller { Window, Metamodels };

// One study with its chart, as the window's Run and each run of the metamodel batch
// make it: warnings are not shown while it runs, and after a successful study the chart
// of "plot response" becomes CurrentWkChart and is drawn once, in batch mode too. True
// when the chart is there to be shown (the window's resultShown).
bool RunResponseStudy(Program& program, const ResponseChoices& choices, const listings::DrawPicture& draw,
                      const StatusText& status, StudyCaller caller);

}  // namespace studies
