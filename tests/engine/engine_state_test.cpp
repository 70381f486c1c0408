#include "case/engine_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "case/program.h"
#include "clean_case.h"
#include "engine/run_driver.h"
#include "test_program.h"

namespace {

using namespace casemodel;
using testsupport::TestProgram;

// A copy of the engine state whose boxes are kept, as a worker's copy keeps them.
struct BoxedState final : EngineState {
  explicit BoxedState(const EngineState& state) : EngineState(state) {}
  std::vector<std::string> boxes;

 protected:
  void ShowBox(const std::string& text) override { boxes.push_back(text); }
};

// A run on a copy gives the program's results bit for bit and shows the program nothing:
// its boxes are the copy's own, the ones the program shows for the same run.
TEST(EngineState, ACopyRunsAsTheProgramWithoutItsHost) {
  const struct {
    const char* name;
    bool fails;
  } cases[] = {{"clean", false}, {"refused", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram tp;
    testsupport::BuildCleanCase(*tp);
    tp->caseData.modelOptions[ErrorAnalysisOption] = AllInputs;
    if (c.fails) tp->caseData.segments[1].calibrationFactors[ChlorophyllFactor].mean = -1;
    BoxedState copy(tp->engine());
    engine::RunModel(copy);
    EXPECT_TRUE(tp.host.events.empty());

    engine::RunModel(*tp);
    EXPECT_EQ(copy.boxes, tp.host.boxes);
    EXPECT_EQ(copy.resultsValid, c.fails ? 0 : 1);
    EXPECT_TRUE(SameBits(copy, tp->engine()));
    // Put back, the copy is the program's state again.
    tp->results.predicted[1][1] += 1;
    tp->engine() = copy;
    EXPECT_TRUE(SameBits(copy, tp->engine()));
  }
}

// One bit anywhere makes another state: the sign of a zero, a NaN's payload, a flag,
// a name. Equal NaNs are the same state.
TEST(EngineState, SameBitsSeesOneBit) {
  TestProgram tp;
  testsupport::BuildCleanCase(*tp);
  engine::RunModel(*tp);
  const EngineState base = tp->engine();
  EXPECT_TRUE(SameBits(base, base));

  const struct {
    const char* name;
    void (*change)(EngineState&);
  } changes[] = {
      {"a negative zero", [](EngineState& s) { s.results.scratch[ScratchSlots - 1] = -0.0f; }},
      {"the last bit of a result",
       [](EngineState& s) { s.results.predicted[2][3] = std::nextafter(s.results.predicted[2][3], 1e30f); }},
      {"an input's CV", [](EngineState& s) { s.caseData.tributaries[1].flow.cv += 0.25f; }},
      {"a tributary's name", [](EngineState& s) { s.caseData.tributaries[1].name += " "; }},
      {"the log", [](EngineState& s) { s.log.messageText += "x"; }},
      {"showWarnings", [](EngineState& s) { s.log.showWarnings = static_cast<Int>(1 - s.log.showWarnings); }},
      {"resultsValid", [](EngineState& s) { s.resultsValid = 0; }},
      {"a dictionary name", [](EngineState& s) { s.dictionary.variableNames[2] += "!"; }},
      {"a label", [](EngineState& s) { s.labels.substanceNames[1] += "!"; }},
  };
  for (const auto& c : changes) {
    EngineState changed = base;
    c.change(changed);
    EXPECT_FALSE(SameBits(base, changed)) << c.name;
  }
  EngineState a = base;
  EngineState b = base;
  a.results.scratch[7] = b.results.scratch[7] = std::nanf("");
  EXPECT_TRUE(SameBits(a, b));
}

}  // namespace
