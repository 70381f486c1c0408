#pragma once
// Summary balances listing on "Summary Balances"; needs a valid run.

#include "case/program.h"

namespace listings {

// Fills its template sheet; true when it started the sheet (the balance listings of a
// case without tributaries start none). Delivers nothing itself.
bool ListSummaryBalances(casemodel::Program& program);

}  // namespace listings
