#pragma once
// T tests listing on "T tests" (anchor A4): observed against predicted values of the
// first 13 variables of the key sheet, segment by segment, with three t statistics of
// the log ratio; needs a valid run.

#include "case/program.h"

namespace listings {

// Fills its template sheet; false when the template has no such sheet. Delivers
// nothing itself.
bool ListTTests(casemodel::Program& program);

}  // namespace listings
