/*
 * Builds a reset scratch copy of the case for a read to fill, and later installs the read case
 * into the real program after resetting it.
 */
#include "case/fresh_case.h"

#include <utility>

#include "case/reset.h"

namespace casemodel {

std::unique_ptr<Program> MakeFreshCase(const Program& program) {
  auto scratch = std::make_unique<Program>();
  scratch->caseData = program.caseData;
  scratch->dictionary = program.dictionary;
  scratch->labels = program.labels;
  scratch->host = program.host;
  ResetCase(*scratch);
  return scratch;
}

void AdoptFreshCase(Program& program, CaseData&& data) {
  // Reset must come before the move, or it would empty the case just put in place.
  ResetCase(program);
  program.caseData = std::move(data);
}

}  // namespace casemodel
