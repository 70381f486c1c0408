#pragma once
// Profiles listing on "Profiles" (anchor A4): one column per segment and one for the
// whole water body, in five tables of predicted and observed values, their ratios and
// their standard errors; needs a valid run.

#include "case/program.h"

namespace listings {

// Fills its template sheet; false when the template has no such sheet. Delivers
// nothing itself.
bool ListProfiles(casemodel::Program& program);

}  // namespace listings
