#pragma once
// Hydraulics and morphometry listing on "Hydraulics"; needs a valid run.

#include "case/program.h"

namespace listings {

// Fills its template sheet; true when it started the sheet (false only when the
// template lacks it: every case has hydraulics). Delivers nothing itself.
bool ListHydraulics(casemodel::Program& program);

}  // namespace listings
