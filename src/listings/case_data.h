#pragma once
// Case data listing: every input of the case on "Case Data" (anchor A3), its labels and
// headings from the heading blocks header_in_*; needs no run.

#include "case/program.h"

namespace listings {

// Fills its template sheet; false when the template has no such sheet. Delivers
// nothing itself.
bool ListCaseData(casemodel::Program& program);

}  // namespace listings
