/*
 * Builds the start-up Program: host attached, output labels initialised, test dictionary loaded,
 * and case reset last.
 */
#include "test_program.h"

#include "case/labels.h"
#include "case/reset.h"
#include "test_dictionary.h"

namespace testsupport {

TestProgram::TestProgram() {
  program->host = &host;
  casemodel::Output_Init(program->labels, program->log);
  LoadTestDictionary(program->dictionary);
  casemodel::ResetCase(*program);
}

}  // namespace testsupport
