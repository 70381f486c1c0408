#pragma once
// A read builds its case apart from the program's and puts it in place only once it
// has succeeded, so a failed read leaves the user's case as it was.

#include <memory>

#include "case/program.h"

namespace casemodel {

// A scratch program with the program's dictionary, labels and host whose case is the
// empty case that ResetCase makes of the program's case.
std::unique_ptr<Program> MakeFreshCase(const Program& program);

// Puts a successfully read case in place: ResetCase's effects on the program (the
// cleared variances and message log, results invalid), then the case itself.
void AdoptFreshCase(Program& program, CaseData&& data);

}  // namespace casemodel
