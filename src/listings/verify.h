#pragma once
// Mass-balance check listing on "verify"; needs a valid run.

#include "case/program.h"

namespace listings {

// Fills its template sheet; true when it started the sheet (false only when the
// template lacks it: the check needs no tributaries). Delivers nothing itself.
bool ListVerify(casemodel::Program& program);

}  // namespace listings
