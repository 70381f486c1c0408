#pragma once
// A program as start-up leaves it: label tables filled, the test dictionary in place,
// an empty case, and a recording host.

#include <memory>

#include "case/program.h"
#include "recording_host.h"

namespace testsupport {

struct TestProgram {
  std::unique_ptr<casemodel::Program> program = std::make_unique<casemodel::Program>();
  RecordingHost host;

  TestProgram();
  casemodel::Program& operator*() { return *program; }
  casemodel::Program* operator->() { return program.get(); }
};

}  // namespace testsupport
