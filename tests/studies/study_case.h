#pragma once
// The case the study tests calibrate and vary: three segments in a chain, Upper ->
// Middle -> Dam -> out, in groups 1, 1 and 2, fed by two monitored tributaries into
// Upper and Middle. Every substance and response is modelled; dispersion and the
// error analysis are off unless a test switches them on.

#include <initializer_list>

#include "case/program.h"

namespace studytest {

void BuildStudyCase(casemodel::Program& program);

// Runs the model with its checks and makes the observed means of the variables equal
// to the predictions of the case as it stands (observed CVs 0.1), so that a fit should
// find back the factors the case holds now. A test failure when the run fails.
void ObserveModel(casemodel::Program& program, std::initializer_list<int> variables);

// Runs the model with its checks; a test failure when it fails.
void RunValid(casemodel::Program& program);

}  // namespace studytest
